# Makes one manual page from its Markdown page, and gives its footer the page's date and the
# program's version (go-md2man leaves both empty):
#   cmake -DMD2MAN=go-md2man -DIN=page.md -DOUT=page.1 -DVERSION=1.0.0 -P man_page.cmake
# The date is reproducible: SOURCE_DATE_EPOCH when set, else the day of the last commit that
# changed the page, else (a copy without git) the page's modification day.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP date "%Y-%m-%d" UTC)
else()
  get_filename_component(dir ${IN} DIRECTORY)
  execute_process(COMMAND git -C ${dir} log -1 --format=%cs -- ${IN}
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
  if(git_failed OR date STREQUAL "")
    file(TIMESTAMP ${IN} date "%Y-%m-%d" UTC)
  endif()
endif()

execute_process(COMMAND ${MD2MAN} -in ${IN} -out ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "go-md2man failed on ${IN}")
endif()
# The title line is '.TH NAME SECTION DATE SOURCE MANUAL'; the page's first line leaves DATE
# empty and names the source without its version.
file(READ ${OUT} page)
string(REGEX REPLACE "\n\\.TH ([^ ]+) ([0-9]) \"\" \"([^\"]*)\"" "\n.TH \\1 \\2 \"${date}\" \"\\3 ${VERSION}\"" dated "${page}")
if(dated STREQUAL page)
  message(FATAL_ERROR "${IN}: no title line '.TH name section \"\" \"source\" ...' to date")
endif()
file(WRITE ${OUT} "${dated}")
