#pragma once

// Reports written into a file of a scratch directory and read back as bytes.
#include "database/data_collection.h"
#include "database/file_contents.h"
#include "database/make_receipt.h"
#include "database/receipt.h"
#include "printer/printer.h"
#include "reports/report_run.h"
#include "streams/memory.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

// A receipt; the category, the payment and the address as most tests
// have them unless given.
inline TDataRec Rcpt(std::string_view date, std::string_view acct, std::string_view name,
                     std::string_view amount, std::uint16_t type = CashSale,
                     std::uint16_t paidBy = Cash, std::string_view addr = "") {
    return Receipt(date, acct, name, amount, addr, type, paidBy);
}

// The expected bytes of lines: each one followed by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// N blanks, for the padding of centred lines.
inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The five header lines of the journal layout for a title and a range.
inline std::string JournalHeader(std::string_view title, std::string_view range) {
    auto centred = [](std::string_view s) {
        const std::size_t left = (80 - s.size()) / 2;
        return Blanks(left) + std::string(s) + Blanks(80 - s.size() - left);
    };
    return Lines({centred(title), centred(range), " ",
                  "  Acct #    Account Name                            Date          Amount", " "});
}

// The three printer ports pointed at files of a directory for as long as it
// lives; the settings they had come back afterwards.
class TScratchPorts {
public:
    explicit TScratchPorts(const std::filesystem::path& dir) : Dir(dir) {
        for (int n = 1; n <= 3; ++n) {
            if (const char* old = std::getenv(Setting(n).c_str()))
                Old[n - 1] = old;
            ::setenv(Setting(n).c_str(), File(n).c_str(), 1);
        }
    }
    ~TScratchPorts() {
        for (int n = 1; n <= 3; ++n) {
            if (Old[n - 1])
                ::setenv(Setting(n).c_str(), Old[n - 1]->c_str(), 1);
            else
                ::unsetenv(Setting(n).c_str());
        }
    }
    TScratchPorts(const TScratchPorts&) = delete;
    TScratchPorts& operator=(const TScratchPorts&) = delete;

    // The file port n (1 to 3) writes.
    std::string File(int n) const { return (Dir / ("lpt" + std::to_string(n) + ".prn")).string(); }

private:
    static std::string Setting(int n) { return "TILLWRT_LPT" + std::to_string(n); }
    std::filesystem::path Dir;
    std::optional<std::string> Old[3];
};

// The closing form-feed line of every report.
inline const std::string ClosingLine = "\x0C\r\n";

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { InitMemory(); }

    // A collection of the fiscal year from July 1992 holding the receipts.
    std::unique_ptr<TDataCollection> Collection(std::initializer_list<TDataRec> receipts,
                                                std::string_view business = "Acme Tools") {
        auto c = std::make_unique<TDataCollection>(100, 100, sizeof(TDataRec), StringKey, business,
                                                   ReceiptKey2Ofs, 1992, 7);
        c->Duplicates = AllowDuplicates;
        for (const TDataRec& r : receipts)
            Add(*c, r);
        return c;
    }
    // Adds a copy of the receipt, times over.
    static void Add(TDataCollection& c, const TDataRec& r, int times = 1) {
        for (int i = 0; i < times; ++i) {
            void* block = MemAlloc(sizeof r);
            std::memcpy(block, &r, sizeof r);
            ASSERT_TRUE(c.Insert(block));
        }
    }

    // The bytes a writer on a file received from write, the closing line
    // included.
    std::string Printed(const std::function<void(TPrinter&)>& write) {
        const std::string name = (Dir / "out.prn").string();
        {
            TPrinter p(name);
            EXPECT_EQ(p.Status, 0);
            WriteReport(p, write);
            EXPECT_TRUE(p.Close()) << p.Failure();
        }
        return FileText(name);
    }

    TScratchDir Scratch{"report"};
    std::filesystem::path Dir = Scratch.Path();
};
