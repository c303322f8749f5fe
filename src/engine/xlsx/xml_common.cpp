// XML document helpers and the shared string table used by every part builder.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/number_text.h"
#include "core/utf8.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
// Sink that pugixml writes into, collecting its output in one string. `write` may be called many
// times per document, so it appends; text already placed in `out` stays in front.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};
}  // namespace

// The string is moved into the writer and back, so repeated calls on one growing buffer don't copy
// what it already holds. The raw format adds no indentation or line breaks between nodes.
void appendXml(pugi::xml_node node, std::string& out) {
    StringWriter w;
    w.out = std::move(out);
    node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    out = std::move(w.out);
}

pugi::xml_document newDocument() { return pugi::xml_document(); }

std::string serialize(const pugi::xml_document& doc) {
    StringWriter w;
    // The declaration is written here, as the spreadsheet writes it, with its line break.
    w.out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    w.out.reserve(4096);
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // `w.out` is a member, not a local variable, so without the move the return would copy the
    // whole text.
    return std::move(w.out);
}

std::string number(double v) { return core::shortestNumberText(v); }

// Succeeds only if the whole text is one finite number: "1.5" and "+1.5" pass; "", "1.5x" and " 1"
// fail. Use `out` only after true, since "1.5x" has already stored 1.5 when the end check rejects
// it.
bool parseNumber(std::string_view text, double& out) {
    // from_chars, not strtod: the program's locale may use a decimal comma.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars accepts "inf" and "nan" and refuses a leading '+', hence the isfinite test here
    // and the removal above.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

pugi::xml_document parsePart(std::string_view bytes, const std::string& partName) {
    if (const std::string fault = xmlCharacterFault(bytes); !fault.empty())
        throw Malformed("「" + partName + "」の XML が壊れています (" + fault + ")");
    pugi::xml_document doc;
    // load_buffer parses its own copy, so the document doesn't depend on `bytes` afterwards.
    // parse_ws_pcdata_single keeps whitespace that is an element's sole content, as in `<t> </t>`;
    // parse_doctype makes a DOCTYPE a node, without which the loop below would find none.
    const auto result =
        doc.load_buffer(bytes.data(), bytes.size(),
                        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype,
                        pugi::encoding_auto);
    if (!result)
        throw Malformed("「" + partName + "」の XML が壊れています (" + result.description() +
                        ", offset " + std::to_string(result.offset) + ")");
    for (auto n : doc.children())
        if (n.type() == pugi::node_doctype)
            throw Malformed("「" + partName +
                            "」に文書型宣言があります: この形式では使われないため読みません "
                            "(a DOCTYPE is refused)");
    if (!doc.document_element())
        throw Malformed("「" + partName + "」に要素がありません (empty XML)");
    return doc;
}

// The prefix comes back with its colon: a root `x:worksheet` with `xmlns:x` bound to the main
// namespace gives "x:". Empty means nothing to strip: no prefix, one bound to another namespace,
// or a default namespace already declared.
std::string mainNamespacePrefix(pugi::xml_node root) {
    const std::string_view name = root.name();
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return {};
    const std::string prefix(name.substr(0, colon + 1));
    if (std::string_view(root.attribute(("xmlns:" + prefix.substr(0, colon)).c_str()).value()) !=
            ns::kMain ||
        root.attribute("xmlns"))
        return {};
    return prefix;
}

// `prefix` includes the colon, so "x:" doesn't match an element named `xy:row`. Only element names
// change; attributes keep their prefixes.
void dropPrefix(pugi::xml_node top, const std::string& prefix) {
    // Without a default namespace every element of SpreadsheetML carries the prefix; an
    // element without one would be in no namespace and is left so.
    forEachElement(top, [&](pugi::xml_node n) {
        if (std::string_view(n.name()).starts_with(prefix))
            n.set_name(std::string(n.name() + prefix.size()).c_str());  // never from itself
    });
}

void useDefaultMainNamespace(pugi::xml_document& doc) {
    auto root = doc.document_element();
    const std::string prefix = mainNamespacePrefix(root);
    if (prefix.empty()) return;
    dropPrefix(root, prefix);
    // Elements that just lost their prefix would otherwise be in no namespace. The old `xmlns:`
    // declaration stays on the root.
    root.prepend_attribute("xmlns") = ns::kMain;
}

// `fallback` stands in only for a missing attribute and isn't range-checked. An empty value,
// trailing characters, overflow or a number outside `min`..`max` (both inclusive) throws
// Malformed.
long long intAttribute(pugi::xml_node node, const char* name, long long fallback, long long min,
                       long long max, const std::string& partName) {
    const auto a = node.attribute(name);
    if (!a) return fallback;
    const std::string_view text = a.value();
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        throw Malformed("「" + partName + "」の " + node.name() + " の " + name + "=\"" +
                        std::string(text.substr(0, 40)) + "\" が正しくありません (expected " +
                        std::to_string(min) + ".." + std::to_string(max) + ")");
    return v;
}

double numberAttribute(pugi::xml_node node, const char* name, double fallback,
                       const std::string& partName) {
    const auto a = node.attribute(name);
    if (!a) return fallback;
    double v = 0;
    if (!parseNumber(a.value(), v))
        throw Malformed("「" + partName + "」の " + node.name() + " の " + name +
                        " が数ではありません (not a number)");
    return v;
}

// A present attribute with a value other than "1" or "true" reads as false, not as `fallback`.
bool boolAttribute(pugi::xml_node node, const char* name, bool fallback) {
    const auto a = node.attribute(name);
    if (!a) return fallback;
    const std::string_view v = a.value();
    return v == "1" || v == "true";
}

// The view points into the node's own name, so it must not be used after a rename or once the
// document is gone.
std::string_view localName(pugi::xml_node n) {
    const std::string_view name = n.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only and returns the first match, or a null node.
pugi::xml_node childNamed(pugi::xml_node parent, std::string_view local) {
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == local) return c;
    return {};
}

// Each string read takes the next slot, even a duplicate, so the indexes cells already hold stay
// valid. Reading "a", "a", "b" fills slots 0, 1 and 2, and emplace keeps "a" at 0.
void SharedStrings::addAsRead(const std::string& s, bool rich) {
    const int i = static_cast<int>(strings_.size());
    strings_.push_back(s);
    // A rich string gets a slot but no lookup entry, so `index` never gives plain text the slot of
    // a rich string with the same characters.
    if (!rich) index_.emplace(s, i);
}

int SharedStrings::index(const std::string& s) {
    // Counts every call, repeats included, so it can exceed the number of strings.
    ++references_;
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    const int i = static_cast<int>(strings_.size());
    strings_.push_back(s);
    index_.emplace(s, i);
    return i;
}

}  // namespace engine::xlsx
