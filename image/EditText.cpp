#include "image/EditText.h"

#include <algorithm>

#include "platform/win32/codepage.h"

bool EditTextBuilder::Append(std::string_view piece)
{
    if (Full())
        return false;
    // A character takes at most two bytes, so these bytes (with a lead byte still pending)
    // make up the characters that are left, or more: no more of the piece can count.
    const size_t pending = m_text.size() - m_counted;
    const size_t room = 2 * (kEditTextLimit - m_chars) - pending;
    m_text.append(piece.substr(0, std::min(piece.size(), room)));
    while (m_counted < m_text.size() && !Full()) {
        if (m_counted + 1 == m_text.size() && kv::IsLeadByte(static_cast<unsigned char>(m_text[m_counted])))
            break;  // its trail byte may begin the next piece
        m_counted += kv::CharBytesAt(m_text, m_counted);
        ++m_chars;
    }
    if (Full())
        m_text.resize(m_counted);
    return !Full();
}
