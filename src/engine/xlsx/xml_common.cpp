// XML document helpers and the shared string table used by every part builder.
#include <charconv>
#include <cmath>

#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};
}  // namespace

pugi::xml_document newDocument() { return pugi::xml_document(); }

std::string serialize(const pugi::xml_document& doc) {
    StringWriter w;
    w.out.reserve(4096);
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The declaration is written here, as the spreadsheet writes it, with its line break.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out;
}

std::string number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

int SharedStrings::index(const std::string& s) {
    ++references_;
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    const int i = static_cast<int>(strings_.size());
    strings_.push_back(s);
    index_.emplace(s, i);
    return i;
}

}  // namespace engine::xlsx
