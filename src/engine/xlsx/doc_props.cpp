// docProps/app.xml and docProps/core.xml: which program wrote the file, and when.
#include <chrono>
#include <cstdio>

#include "engine/workbook.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

std::string appPropertiesPart(const Workbook&) {
    auto doc = newDocument();
    auto props = doc.append_child("Properties");
    props.append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
    props.append_attribute("xmlns:vt") =
        "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
    props.append_child("Application").text() = "Tarvelo";
    props.append_child("DocSecurity").text() = "0";
    // The sheet titles are left out: readers take them from the workbook part, and a title
    // list without its heading pairs is one more thing for a strict reader to query.
    props.append_child("AppVersion").text() = "1.0000";
    return serialize(doc);
}

std::string corePropertiesPart() {
    auto doc = newDocument();
    auto core = doc.append_child("cp:coreProperties");
    core.append_attribute("xmlns:cp") =
        "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
    core.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
    core.append_attribute("xmlns:dcterms") = "http://purl.org/dc/terms/";
    core.append_attribute("xmlns:dcmitype") = "http://purl.org/dc/dcmitype/";
    core.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    // Now in UTC, worked out from the clock's count alone (the same on every system).
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    for (const char* name : {"dcterms:created", "dcterms:modified"}) {
        auto t = core.append_child(name);
        t.append_attribute("xsi:type") = "dcterms:W3CDTF";
        t.text() = stamp;
    }
    return serialize(doc);
}

}  // namespace engine::xlsx
