#!/usr/bin/env bash
# Every external command the project's scripts call is installed by tools/deps.sh (one of its
# packages or what they depend on) or comes with Debian's base system (the packages of
# priority required or important, which every installation has), so the scripts work on a
# machine that has never seen the project, not only on one that had the tool by chance.
# The commands are the words in command position in the scripts: first in a line or after a
# separator or keyword, past a command that runs another (sudo, env, timeout...), the
# scripts' own functions and the shell's builtins left out.
# usage: script_commands.sh REPOSITORY [--print]    (--print: each command and its package)
#        script_commands.sh --commands SCRIPT...    (the commands found, one a line)
set -euo pipefail

# Not installed: the project's own programs, and sudo, which tools/deps.sh needs only to gain
# root when it is not root, and which a machine where that is possible has.
assumed=" korvane korvane-dump sudo "

# The words in command position, one a line.
command_words() {
  # Continued lines joined; single-quoted text (awk and sed programs, literal strings),
  # comments, arithmetic and array literals dropped.
  sed -e ':a' -e '/\\$/N; s/\\\n/ /; ta' "$@" |
    sed -E -e "s/'[^']*'/''/g" -e 's/(^|[[:space:]])#.*//' -e 's/\$\(\([^)]*\)\)//g' |
    awk '{
           line = $0
           if (inarray) { if (sub(/^[^)]*\)/, "", line) == 0) next; inarray = 0 }
           while (match(line, /[A-Za-z_][A-Za-z0-9_]*\+?=\(/)) {
             rest = substr(line, RSTART + RLENGTH)
             if (match(rest, /\)/)) line = substr(line, 1, RSTART - 1) " " substr(rest, RSTART + 1)
             else { line = substr(line, 1, RSTART - 1); inarray = 1 }
           }
           print line
         }' |
    sed -E -e 's/\|\||&&|[|;&(){}`!]|\$\(/\n/g' |
    sed -E -e 's/^[[:space:]]+//' \
           -e ':k' -e 's/^(then|do|else|elif|if|while|until|exec|command|time|nohup|setsid|nice)[[:space:]]+//; tk' \
           -e ':p' -e 's/^timeout[[:space:]]+((-[sk][[:space:]]+[^[:space:]]+|-[^[:space:]]*)[[:space:]]+)*[0-9.]+[smhd]?[[:space:]]+//' \
           -e 's/^(sudo|env)[[:space:]]+((-u[[:space:]]+[^[:space:]]+|-[^[:space:]]*|[A-Za-z_][A-Za-z0-9_]*=("[^"]*"|[^[:space:]]*))[[:space:]]+)*//' \
           -e 's/^xargs[[:space:]]+((-[In][[:space:]]+[^[:space:]]+|-[^[:space:]]*)[[:space:]]+)*//; tp' \
           -e ':v' -e 's/^[A-Za-z_][A-Za-z0-9_]*=("[^"]*"|[^[:space:]]*)[[:space:]]*//; tv' |
    awk '{ print $1 }' | grep -E '^([A-Za-z][A-Za-z0-9._+-]*|/(usr/)?s?bin/[A-Za-z0-9._+-]+)$' | sort -u
}

# The external commands: the words in command position, less the scripts' own functions, the
# shell's builtins and keywords, and what is assumed.
commands() {
  local functions word
  functions=" $(sed -nE 's/^[[:space:]]*(function[[:space:]]+)?([A-Za-z_][A-Za-z0-9_-]*)[[:space:]]*\(\)[[:space:]]*\{?.*$/\2/p' "$@" | sort -u | tr '\n' ' ') "
  while IFS= read -r word; do
    [[ "$assumed" == *" $word "* || "$functions" == *" $word "* ]] && continue
    case "$(type -t "$word" || true)" in builtin|keyword) continue ;; esac
    echo "$word"
  done < <(command_words "$@")
}

if [ "$1" = --commands ]; then
  shift
  commands "$@"
  exit 0
fi
top=$(realpath "$1")
print=${2:-}
scripts=("$top/run.sh" "$top/test.sh" "$top/.ci/run")
while IFS= read -r f; do scripts+=("$f"); done < <(find "$top/tools" "$top/tests" "$top/bench" -name '*.sh' | sort)

# The packages allowed: deps.sh's, with what they depend on, and the base system.
allowed=" $( (apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
               --no-breaks --no-replaces --no-enhances $("$top/tools/deps.sh" --list test) | grep -v '^ ';
             dpkg-query -W -f='${Package} ${Priority} ${Essential}\n' |
               awk '$2 == "required" || $2 == "important" || $3 == "yes" { print $1 }') |
             sort -u | tr '\n' ' ') "

# A command's candidate files: each file of that name on PATH, what it links to, and for a
# command that Debian's alternatives choose, every file that may stand for it; each under
# both of its merged-/usr names.
candidates() {
  local path link file
  while IFS= read -r path; do
    {
      echo "$path"
      readlink -f "$path"
      link=$(readlink "$path" || true)
      if [[ "$link" == /etc/alternatives/* ]]; then
        update-alternatives --list "${link#/etc/alternatives/}" 2>/dev/null || true
      fi
    } | while IFS= read -r file; do
      echo "$file"
      case "$file" in /usr/*) echo "${file#/usr}" ;; *) echo "/usr$file" ;; esac
    done
  done < <(type -aP "$1")
}

failures=()
unknown=()
declare -A files_of
while IFS= read -r word; do
  if type -P "$word" >/dev/null; then
    files_of[$word]=$(candidates "$word" | sort -u | tr '\n' ' ')
  else
    unknown+=("$word")
  fi
done < <(commands "${scripts[@]}")

# Each file's packages, from one look-up of all of them ('pkg[:arch][, pkg...]: /path').
declare -A packages_of
while IFS= read -r line; do
  [[ "$line" == diversion* ]] && continue
  packages_of[${line#*: }]=$(sed -E 's/:[a-z0-9]+(,|$)/\1/g; s/,/ /g' <<<"${line%%: *}")
done < <(dpkg-query -S $(printf '%s' "${files_of[@]}") 2>/dev/null || true)

for word in $(printf '%s\n' "${!files_of[@]}" | sort); do
  packages=()
  for file in ${files_of[$word]}; do
    for p in ${packages_of[$file]:-}; do
      [[ " ${packages[*]} " == *" $p "* ]] || packages+=("$p")
    done
  done
  ok=""
  for p in "${packages[@]}"; do [[ "$allowed" == *" $p "* ]] && ok=$p && break; done
  [ -n "$print" ] && echo "$word: ${ok:-${packages[*]:-no package}}"
  [ -n "$ok" ] || failures+=("$word (from ${packages[*]:-no package}, which tools/deps.sh does not install)")
done

# A word that names no command here is not one the scripts run on this machine (a case
# label, a word in a string): the tests that run the scripts would fail otherwise.
[ -n "$print" ] && [ ${#unknown[@]} -gt 0 ] && echo "no command of that name here: ${unknown[*]}"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'called by the scripts, not installed by tools/deps.sh: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "every command of ${#scripts[@]} scripts comes from tools/deps.sh or the base system"
