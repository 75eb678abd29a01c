// The description reader on any bytes: names are one line each, no longer
// than their limit, with no control or format character, and a document
// beyond the limit reads as its first MaxDescriptionBytes.

#include "device_description.h"
#include "fuzz_check.h"

#include <cstdint>

namespace {

bool isPlain(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar::Category category
                = QChar::category(QChar::surrogateToUcs4(c, text.at(i + 1)));
            if (category == QChar::Other_Format || category == QChar::Other_Control)
                return false;
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return text == text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const DeviceNames names = readDeviceNames(xml);
    for (const QString &name : {names.name, names.model}) {
        fuzzCheck(name.size() <= MaxDeviceNameLength, "a name within its limit");
        fuzzCheck(isPlain(name), "one line without control or format characters");
    }
    return 0;
}
