// CustomXMLParts and CustomXMLPart: a workbook's custom XML data, added whole and deleted
// whole (a part's text does not change in place).
#include <pugixml.hpp>

#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "engine/workbook.h"
#include "engine/xlsx/xml_well_formed.h"

namespace automation::builtin {

namespace {
// The root element's start tag alone, closed: what comes before it (a declaration,
// comments, a doctype) and after it is not read.
std::string_view rootStartTag(std::string_view xml) {
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        if (at + 1 >= xml.size() || xml[at + 1] == '?' || xml[at + 1] == '!') continue;
        char quote = 0;
        for (std::size_t end = at + 1; end < xml.size(); ++end) {
            const char c = xml[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return xml.substr(at, end - at + 1);
            }
        }
        return {};
    }
    return {};
}

// The namespace of the document's root element ("" when it has none), from its start tag:
// the records of thousands of bars were parsed whole to find it, each time they were read.
std::string rootNamespace(const std::string& xml) {
    std::string tag(rootStartTag(xml));
    if (tag.size() < 3) return {};
    if (tag[tag.size() - 2] != '/') tag.insert(tag.size() - 1, "/");
    pugi::xml_document doc;
    if (!doc.load_buffer(tag.data(), tag.size())) return {};
    const auto root = doc.document_element();
    const std::string_view name = root.name();
    const auto colon = name.find(':');
    const std::string attribute =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    return root.attribute(attribute.c_str()).value();
}

// A handle on one part by its id, not by pointer or position. The part is looked up again at each
// read, so a handle whose part was deleted through another handle reports that and does not touch
// freed data.
class CustomXmlPartObject final : public BuiltinObject {
public:
    CustomXmlPartObject(std::shared_ptr<engine::Workbook> b, int id)
        : book_(std::move(b)), id_(id) {}
    std::string_view typeName() const override { return "CustomXMLPart"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant&) override {
        if (m == M::Delete) {
            book_->removeCustomXml(id_);
            return {};
        }
        // Unknown names are sorted out before the write check, so assigning to a member that does
        // not exist is reported as unknown and not as read-only.
        if (m != M::XML && m != M::NamespaceURI) unknown(name);
        if (kind == CallKind::Put) readOnly(name);
        const engine::CustomXml* part = book_->findCustomXml(id_);
        if (!part)
            throw Error(
                "このカスタム XML は削除されています (the custom XML part no longer exists)");
        // XML returns the stored text as it was added, while the namespace is parsed out of it at
        // each read.
        return m == M::XML ? part->xml : rootNamespace(part->xml);
    }

private:
    std::shared_ptr<engine::Workbook> book_;
    int id_;
};

class CustomXmlPartsObject final : public BuiltinObject {
public:
    explicit CustomXmlPartsObject(std::shared_ptr<engine::Workbook> b) : book_(std::move(b)) {}
    std::string_view typeName() const override { return "CustomXMLParts"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Count: return static_cast<double>(book_->customXml().size());
            case M::Item: {
                const int i = wholeNumber(name, arg(args, 0, name));
                if (i < 1 || i > static_cast<int>(book_->customXml().size()))
                    badValue(name, args[0]);
                return part(book_->customXml()[static_cast<std::size_t>(i - 1)].id);
            }
            case M::Add: {
                // Checked where the caller's text stands, and copied once into the book.
                const Variant& given = arg(args, 0, name);
                const std::string converted = given.isText() ? std::string() : given.toText();
                const std::string& xml = given.isText() ? given.text() : converted;
                if (const std::string fault = engine::xlsx::xmlWellFormedFault(xml); !fault.empty())
                    throw Error("カスタム XML が整形式の XML ではありません: " + fault +
                                " (not well-formed XML)");
                return part(book_->addCustomXml(xml));
            }
            default: unknown(name);
        }
    }

private:
    Variant part(int id) const {
        return ObjectPtr(std::make_shared<CustomXmlPartObject>(book_, id));
    }
    std::shared_ptr<engine::Workbook> book_;
};
}  // namespace

ObjectPtr makeCustomXmlParts(std::shared_ptr<engine::Workbook> book) {
    return std::make_shared<CustomXmlPartsObject>(std::move(book));
}

}  // namespace automation::builtin
