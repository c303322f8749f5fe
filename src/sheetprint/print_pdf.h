// Printing a worksheet to PDF as the spreadsheet prints it: its page set-up (paper,
// orientation, margins, centring, fit to pages) over the used area, fonts embedded.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>
#include <stdexcept>

#include "engine/worksheet.h"
#include "sheetprint/page_limit.h"

namespace sheetprint {

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The paper of a PaperSize number (8 A3, 9 A4, ...); A4 for numbers we do not know.
QPageSize paperOf(int paperSize);

// The sheet's paper, orientation and margins.
QPageLayout pageLayoutOf(const engine::Worksheet& sheet);
// Prints the sheet's pages on `device` (a PDF writer, a printer, a preview) set to 96 dpi,
// in the sheet's page layout; throws PrintError when the device cannot be painted on or
// the sheet has more than `maxPages` pages to print (nothing is painted then).
void printSheet(QPagedPaintDevice& device, const engine::Worksheet& sheet,
                const std::string& filePath = {}, std::size_t maxPages = kMaxPrintedPages);
// The whole PDF of the sheet, in memory; `filePath` is the workbook's file, as the header
// and footer name it (&F, &Z), empty for one not saved.
QByteArray printPdf(const engine::Worksheet& sheet, const std::string& filePath = {},
                    std::size_t maxPages = kMaxPrintedPages);
// Writes `path` atomically (core::writeFileAtomically); throws PrintError naming the file
// and the reason when it cannot.
void exportPdf(const engine::Worksheet& sheet, const QString& path,
               const std::string& filePath = {});

}  // namespace sheetprint
