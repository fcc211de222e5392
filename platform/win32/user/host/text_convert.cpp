// Text between the program's code page and the toolkit's UTF-16: through UTF-8, with the code
// page conversion of the kernel side, so that both sides agree byte for byte.
#include <QString>

#include "platform/win32/codepage.h"
#include "platform/win32/user/host/host_internal.h"

namespace kv::win {

QString ToQt(std::string_view ansi)
{
    for (const char c : ansi) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::string utf8 = kv::AnsiToUtf8(ansi);
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        }
    }
    return QString::fromLatin1(ansi.data(), qsizetype(ansi.size()));
}

std::string FromQt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return kv::Utf8ToAnsi(std::string_view(utf8.constData(), size_t(utf8.size())));
}

}  // namespace kv::win
