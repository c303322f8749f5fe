// Prints every holiday of the years FIRST..LAST as "YYYY-MM-DD name", one a line, for
// check_holidays.py to compare with an independent dataset.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/holidays.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: list_holidays FIRST LAST\n");
        return 2;
    }
    for (int y = std::atoi(argv[1]); y <= std::atoi(argv[2]); ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= core::daysInMonth(y, m); ++d)
                if (const auto name = core::holidayName({y, m, d}); !name.empty())
                    std::printf("%04d-%02d-%02d %s\n", y, m, d, std::string(name).c_str());
    return 0;
}
