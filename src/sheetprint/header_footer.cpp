// The header and footer codes, read one character at a time.
#include "sheetprint/header_footer.h"

#include <QFontMetricsF>
#include <QStringList>

namespace sheetprint {

namespace {
// ASCII digits only: QChar::isDigit would also accept other scripts' digits, such as full-width
// ones, which here stay ordinary text.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}  // namespace

// One pass over the code with two pieces of state: the section in force and a run that gathers
// text under the current font. A section code that comes back later appends to what its section
// already holds.
HeaderSections headerSections(std::string_view code, const PageFields& fields,
                              const std::array<SectionPicture, 3>& pictures) {
    HeaderSections out;
    const QString text = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    int section = 1;  // without &L, &C or &R the text is centred
    HeaderRun run;    // the font in force, and the text since it last changed
    // Stores a copy of the run and clears only its text, so the font carries on into the next run.
    // It has to come before any change of section or font, or text already gathered would take the
    // new one.
    const auto flush = [&] {
        if (!run.text.isEmpty()) out[static_cast<std::size_t>(section)].push_back(run);
        run.text.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An ampersand that ends the code has nothing to introduce and is kept as text.
        if (c != u'&' || i + 1 >= text.size()) {
            run.text += c;
            continue;
        }
        // Steps past the code character, so in "&&P" the second ampersand is used up and the P is
        // plain text. Letters match in upper case only.
        const QChar k = text[++i];
        if (k == u'&') {
            run.text += u'&';
        } else if (k == u'L' || k == u'C' || k == u'R') {
            flush();
            section = k == u'L' ? 0 : k == u'C' ? 1 : 2;
            // Each section starts again from the default font; nothing carries over from the one
            // before.
            run = HeaderRun{};
        } else if (k == u'P') {
            run.text += QString::number(fields.page);
        } else if (k == u'N') {
            run.text += QString::number(fields.pages);
        } else if (k == u'D') {
            run.text += fields.date.toString(QStringLiteral("yyyy/MM/dd"));
        } else if (k == u'T') {
            run.text += fields.time.toString(QStringLiteral("H:mm"));
        } else if (k == u'A') {
            run.text += fields.sheet;
        } else if (k == u'F') {
            run.text += fields.file;
        } else if (k == u'Z') {
            run.text += fields.folder;
        } else if (k == u'B' || k == u'I' || k == u'U' || k == u'E') {
            flush();
            // These codes are switches: "&Ba&Bb" gives a bold "a" and a plain "b".
            if (k == u'B') run.bold = !run.bold;
            if (k == u'I') run.italic = !run.italic;
            if (k == u'U' || k == u'E') run.underline = !run.underline;
        } else if (k == u'"') {
            // &"family,style": "-" keeps the family.
            const qsizetype close = text.indexOf(u'"', i + 1);
            // Without a closing quote the rest of the code is dropped; the flush after the loop
            // still stores the text before it.
            if (close < 0) break;
            flush();
            const QStringList parts = text.mid(i + 1, close - i - 1).split(u',');
            if (!parts.value(0).isEmpty() && parts.value(0) != QStringLiteral("-"))
                run.family = parts.value(0);
            const QString style = parts.value(1).toLower();
            // Sets bold and italic outright instead of switching them, so a family with no style
            // turns both off. Size and underline stay.
            run.bold = style.contains(QStringLiteral("bold")) || style.contains(u'太');
            run.italic = style.contains(QStringLiteral("italic")) || style.contains(u'斜');
            i = close;
        } else if (isDigit(k)) {
            // Takes every digit that follows: "&12Total" gives 12 points and the text "Total",
            // while "&12 34" needs its space to keep 34 as text. A size of 0 means the base size
            // again.
            qsizetype end = i;
            while (end + 1 < text.size() && isDigit(text[end + 1])) ++end;
            flush();
            run.points = text.mid(i, end - i + 1).toDouble();
            i = end;
        } else if (k == u'K') {
            i = std::min(text.size() - 1, i + 6);  // a colour: shown in black
        } else if (k == u'G') {
            const SectionPicture& picture = pictures[static_cast<std::size_t>(section)];
            if (!picture.image.isNull() && !picture.size.isEmpty()) {
                // Stores the text before the picture first, to keep their order; the copied run
                // then has no text of its own.
                flush();
                HeaderRun image = run;
                image.picture = picture.image;
                image.pictureSize = picture.size;
                out[static_cast<std::size_t>(section)].push_back(image);
            }
        }
        // Anything else (&S, &X, &Y...) is left out.
    }
    flush();
    return out;
}

// Each section is split into lines, measured, then drawn, because a footer's top and the start of
// centred or right-aligned lines depend on the measured sizes.
void paintHeaderFooter(QPainter& p, const HeaderSections& sections, const QRectF& band, bool footer,
                       const QFont& base) {
    p.save();
    p.setPen(Qt::black);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // A section's lines, each a list of runs with their fonts.
        struct Piece {
            QString text;
            QFont font;
            QImage picture;  // drawn standing on the line's baseline
            QSizeF size;
        };
        // One line exists from the start, so lines.back() is valid even when the first run is a
        // picture.
        std::vector<std::vector<Piece>> lines(1);
        for (const HeaderRun& run : sections[s]) {
            QFont f = base;
            if (!run.family.isEmpty()) f.setFamily(run.family);
            if (run.points > 0) f.setPointSizeF(run.points);
            f.setBold(run.bold);
            f.setItalic(run.italic);
            f.setUnderline(run.underline);
            if (!run.picture.isNull()) {
                lines.back().push_back({QString(), f, run.picture, run.pictureSize});
                continue;
            }
            const QStringList parts = run.text.split(u'\n');
            for (qsizetype i = 0; i < parts.size(); ++i) {
                // Only a line break opens a new line, so runs with different fonts continue on the
                // same one.
                if (i) lines.emplace_back();
                if (!parts[i].isEmpty()) lines.back().push_back({parts[i], f, QImage(), QSizeF()});
            }
        }
        double height = 0;
        std::vector<double> widths, ascents, heights;
        for (const auto& line : lines) {
            // Starting from the base font gives blank lines a height and keeps small text from
            // shrinking a line.
            double w = 0, a = QFontMetricsF(base).ascent(), h = QFontMetricsF(base).height();
            for (const Piece& piece : line) {
                if (!piece.picture.isNull()) {
                    w += piece.size.width();
                    a = std::max(a, piece.size.height());
                    h = std::max(h, piece.size.height());
                    continue;
                }
                const QFontMetricsF m(piece.font);
                w += m.horizontalAdvance(piece.text);
                a = std::max(a, m.ascent());
                h = std::max(h, m.height());
            }
            widths.push_back(w);
            ascents.push_back(a);
            heights.push_back(h);
            height += h;
        }
        // A footer grows upwards: two lines of 15 in a band ending at 800 start at 770. Nothing is
        // clipped to the band.
        double y = footer ? band.bottom() - height : band.top();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            double x = s == 0   ? band.left()
                       : s == 1 ? band.center().x() - widths[l] / 2
                                : band.right() - widths[l];
            for (const Piece& piece : lines[l]) {
                if (!piece.picture.isNull()) {
                    const QRectF at(QPointF(x, y + ascents[l] - piece.size.height()), piece.size);
                    p.drawImage(at, piece.picture);
                    x += piece.size.width();
                    continue;
                }
                p.setFont(piece.font);
                // The point given to drawText is on the baseline, so the line's largest ascent
                // aligns mixed font sizes.
                p.drawText(QPointF(x, y + ascents[l]), piece.text);
                // The same advance as in the measuring pass, so a right-aligned line ends at the
                // band's edge.
                x += QFontMetricsF(piece.font).horizontalAdvance(piece.text);
            }
            y += heights[l];
        }
    }
    p.restore();
}

}  // namespace sheetprint
