#pragma once

#include "streams/collection.h"
#include "support/scratch_dir.h"

#include <memory>
#include <string>

// A scratch directory holding AT199207.RCT, a data file of the fiscal year
// from July 1992 with the most receipts a collection holds (16,380), every
// text field filled, for the benchmarks that open, draw and save a full
// year. The directory goes with the object.
struct TFullDataFile {
    std::string Path; // the directory, ending in a slash
    std::string Data; // the data file in it

    // Registers the stored types a data file needs and writes the file in a
    // new directory under the system's temporary directory, or in dir when
    // it is given (which is then left in place). A count of receipts
    // below the full year's makes a smaller file of the same receipts: the
    // full year's first ones as they are made, spread over the same months.
    explicit TFullDataFile(std::string dir = "", int receipts = MaxCollectionSize);
    ~TFullDataFile();
    TFullDataFile(const TFullDataFile&) = delete;
    TFullDataFile& operator=(const TFullDataFile&) = delete;

private:
    std::unique_ptr<TScratchDir> Scratch; // when the directory is the object's own
};

// The one full data file of a benchmark program, made at first use.
TFullDataFile& FullDataFile();
