// CSV as the spreadsheet and text editors write it.
#include "plan_csv.h"

#include <QStringDecoder>
#include <stdexcept>

namespace cli {

std::string planText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString asUtf8 = utf8.decode(view);
    if (!utf8.hasError()) return std::string(bytes);
    QStringDecoder cp932("CP932", QStringConverter::Flag::Stateless);
    const QString text = cp932.decode(view);
    return text.toStdString();
}

std::vector<CsvRecord> parseCsv(std::string_view text) {
    std::vector<CsvRecord> out;
    CsvRecord record;
    std::string field;
    int line = 1, quoteLine = 0;
    bool quoted = false, any = false;
    const auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (any) out.push_back(std::move(record));
        record = {};
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!any) record.line = line;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            quoteLine = line;
            any = true;
        } else if (c == ',') {
            endField();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
            ++line;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted)
        throw std::runtime_error("計画の " + std::to_string(quoteLine) +
                                 " 行目の引用符が閉じていません (unclosed quote)");
    endRecord();
    return out;
}

}  // namespace cli
