// XML written as text, element by element, straight into a string: for parts too large to
// build as a document first. It writes what the document library writes (raw, escaped
// alike), so that a part reads the same byte for byte whichever way it was made.
#pragma once

#include <string>
#include <string_view>

namespace core {

class XmlText {
public:
    explicit XmlText(std::string out = {}) : out_(std::move(out)) {}

    void open(std::string_view name) {
        endStartTag();
        out_ += '<';
        out_ += name;
        open_ = true;
    }
    // The element opened last, which has no children, closed.
    void closeEmpty() {
        out_ += "/>";
        open_ = false;
    }
    void close(std::string_view name) {
        if (open_) {
            closeEmpty();
            return;
        }
        out_ += "</";
        out_ += name;
        out_ += '>';
    }
    void attribute(std::string_view name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        // A tab and a line end as references, so that a reader does not fold them into
        // spaces.
        for (const char c : value) {
            switch (c) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                case '"': out_ += "&quot;"; break;
                case '\t': out_ += "&#9;"; break;
                case '\n': out_ += "&#10;"; break;
                case '\r': out_ += "&#13;"; break;
                default: out_ += c;
            }
        }
        out_ += '"';
    }
    void attribute(std::string_view name, long long value) {
        attribute(name, std::to_string(value));
    }
    void attribute(std::string_view name, int value) { attribute(name, std::to_string(value)); }
    // Character data inside the element opened last.
    void text(std::string_view value) {
        endStartTag();
        for (const char c : value) {
            switch (c) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                default: out_ += c;
            }
        }
    }
    // An element holding a number and nothing else: <xdr:col>3</xdr:col>.
    void element(std::string_view name, long long value) {
        open(name);
        text(std::to_string(value));
        close(name);
    }

    std::string& out() { return out_; }
    std::string take() { return std::move(out_); }

private:
    void endStartTag() {
        if (open_) out_ += '>';
        open_ = false;
    }

    std::string out_;
    bool open_ = false;
};

}  // namespace core
