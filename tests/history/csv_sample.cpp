// Writes the CSV export of the trials given as arguments, one line each;
// the line's k-th interval is 100 + 37 k milliseconds, its id its number. Used by check_csv.py.
#include "csv_export.h"

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace tastoro;
    std::string csv = csvHeader();
    for (int i = 1; i < argc; ++i) {
        TrialRecord record;
        record.id = i;
        record.finishedUtc = "2026-12-16T06:20:0" + std::to_string(i % 10) + ".125Z";
        const QList<uint> line = QString::fromUtf8(argv[i]).toUcs4();
        record.line.assign(line.begin(), line.end());
        for (std::size_t k = 1; k < record.line.size(); ++k)
            record.intervalsMs.push_back(100 + 37 * static_cast<std::int64_t>(k - 1));
        appendTrialCsv(csv, record);
    }
    std::cout.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    return 0;
}
