#include "model/text_look.h"

#include <algorithm>
#include <cstdint>

namespace qs {

std::string NotTextReason(std::string_view bytes) {
    const size_t mark = std::min(bytes.find('\x1A'), bytes.size());
    const std::string_view judged = bytes.size() - mark > mark ? bytes : bytes.substr(0, mark);
    size_t nuls = 0, controls = 0;
    for (char c : judged) {
        const auto b = static_cast<uint8_t>(c);
        if (b == 0) ++nuls;
        // Tab, the line ends, form feed and the end mark belong to text; the
        // page's other glyphs below 20h appear in texts now and then only.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) ++controls;
    }
    if (nuls > 0) return "it holds " + std::to_string(nuls) + (nuls == 1 ? " NUL byte" : " NUL bytes");
    if (controls * 2 > judged.size())
        return std::to_string(controls) + " of its " + std::to_string(judged.size()) + " bytes are control characters";
    return {};
}

}  // namespace qs
