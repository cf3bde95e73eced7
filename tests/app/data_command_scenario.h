#pragma once

// The data commands of the command line run in a scratch directory, on a
// data file of the fiscal year from July 1992.
#include "app/data_commands.h"
#include "app/rcpt_app.h"
#include "database/data_file.h"
#include "platform/clock.h"
#include "reports/report_fixture.h"
#include "streams/resource_file.h"
#include "support/guards.h"
#include "util/date_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

inline const std::string Header = "date,account,name,amount,address,category,payment\r\n";

class DataCommandTest : public ReportTest {
protected:
    // Forms are read from the files, not built afresh as in 1992.
    TFixedDate Today{2026, 12, 24};

    void SetUp() override {
        ReportTest::SetUp();
        RegisterProgramTypes();
        InitDates();
        Data = (Dir / "AT199207.RCT").string();
        Csv = (Dir / "in.csv").string();
    }

    // A data file of the fiscal year from July 1992 holding the receipts,
    // with its form, as File, New writes it.
    void MakeFile(const std::string& name, const std::vector<TDataRec>& receipts) {
        const std::filesystem::path dir = std::filesystem::path(name).parent_path();
        ASSERT_EQ(Run({"new", "--business", "Acme Tools", "--year", "1992", "--month", "7"}, dir),
                  0)
            << Err;
        if (std::filesystem::path(name).filename() != "AT199207.RCT")
            std::filesystem::rename(dir / "AT199207.RCT", name);
        TListFile file{name, OpenDataFile(name, stOpen), nullptr, true};
        ASSERT_TRUE(file.FormDataFile);
        auto c = OwnedAs<TDataCollection>(file.FormDataFile->Get(FormDataKey));
        for (const TDataRec& r : receipts)
            Add(*c, r);
        file.DataCollection = c.get();
        ASSERT_EQ(SaveList(file, [](std::string_view m) { ADD_FAILURE() << m; }),
                  TSaveResult::Saved);
        std::filesystem::remove(std::filesystem::path(name).replace_extension(".BAK"));
    }

    // Runs the command line (after "tillwrt") in the directory dir; the exit
    // code, with the standard output in Out and the standard error in Err.
    int Run(std::vector<std::string> words,
            const std::filesystem::path& dir = std::filesystem::current_path()) {
        return RunWith(DataCommand, std::move(words), dir);
    }

    // The same for the command line's handler command.
    int RunWith(int (*command)(int, char**), std::vector<std::string> words,
                const std::filesystem::path& dir) {
        words.insert(words.begin(), "tillwrt");
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = command(static_cast<int>(argv.size()), argv.data());
        std::fflush(stdout);
        Out = ::testing::internal::GetCapturedStdout();
        Err = ::testing::internal::GetCapturedStderr();
        std::filesystem::current_path(before);
        return code;
    }

    void WriteCsv(const std::string& text) { std::ofstream(Csv, std::ios::binary) << text; }

    std::string Export(const std::string& name) {
        EXPECT_EQ(Run({"export", name}), 0) << Err;
        return Out;
    }

    std::string Data, Csv, Out, Err;
};
