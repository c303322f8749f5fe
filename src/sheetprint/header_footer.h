// Headers and footers as the spreadsheet codes them: three sections (&L, &C, &R) of runs
// with their font changes (&"font,style", &size, &B, &I, &U), the fields (&P, &N, &D, &T,
// &A, &F, &Z) filled in for each page, the pictures (&G), and their painting in the page's
// margin.
#pragma once

#include <QDate>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QTime>
#include <array>
#include <string_view>
#include <vector>

namespace sheetprint {

struct HeaderRun {
    QString text;
    QImage picture;  // &G: the section's picture, drawn at `pictureSize` (painter units)
    QSizeF pictureSize;
    QString family;     // empty: the sheet's default font
    double points = 0;  // 0: the default size
    bool bold = false, italic = false, underline = false;
    friend bool operator==(const HeaderRun&, const HeaderRun&) = default;
};

// What the fields of one page say.
struct PageFields {
    int page = 1, pages = 1;
    QDate date;
    QTime time;
    QString sheet, file, folder;
};

// The picture &G shows in a section, and its size in painter units.
struct SectionPicture {
    QImage image;
    QSizeF size;
};

// The left, centre and right sections of `code`, fields filled in; &G shows the picture of
// its section from `pictures` (left, centre, right), nothing where there is none.
using HeaderSections = std::array<std::vector<HeaderRun>, 3>;
HeaderSections headerSections(std::string_view code, const PageFields& fields,
                              const std::array<SectionPicture, 3>& pictures = {});

// The sections in `band` (the paper's width inside the side margins): left, centred and
// right aligned, from the band's top (a header) or up to its bottom (a footer), in `base`
// where a run names no font.
void paintHeaderFooter(QPainter& p, const HeaderSections& sections, const QRectF& band, bool footer,
                       const QFont& base);

}  // namespace sheetprint
