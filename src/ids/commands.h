#pragma once

#include <cstdint>

// The program's own commands. Those below 256 can be disabled through the
// command sets; the others are always enabled.
enum : std::uint16_t {
    cmDoPrintList = 101,  // Reports menu: journal; forwarded as cmPrintList
    cmDoPrintCash = 102,  // Reports menu: daily cash report; forwarded as cmPrintCash
    cmDoPrintAccts = 103, // Reports menu: receipts by account; forwarded as cmPrintAccts
    cmDoRegister = 104,   // Window menu: the register; forwarded as cmRegister

    cmAboutBox = 2000,
    cmChangeDir = 2001,
    cmCalendar = 2002,
    cmCalculator = 2003,
    cmMouse = 2004,
    cmColors = 2005,
    cmNewFile = 2008,
    cmProg = 2010,   // help topic "What's New"
    cmFuture = 2011, // help topic "Future Enhancements"
    cmAcknow = 2012, // help topic "Acknowledgements"

    // Commands to the focused list window or to a form.
    cmListOpen = 3000,
    cmListSave = 3001,
    cmFormEdit = 3002,
    cmFormNew = 3003,
    cmFormSave = 3004,
    cmFormDel = 3005,
    cmPrintList = 3006,
    cmPrintCash = 3007,
    cmPrintAccts = 3008,
    cmRegister = 3009, // opens the register of the list window, or brings it to the front
    cmFindRecord = 3020,

    // Broadcasts between list windows and forms; the information is the list
    // window, a record or a file name, and the view that clears the event is
    // the answer.
    cmTopForm = 3050,
    cmEditingForm = 3052,
    cmCanCloseForm = 3053,
    cmCloseForm = 3054,
    cmEditingFile = 3056,
    // The list window's receipts changed: a receipt stored or deleted.
    cmReceiptsChanged = 3058,
    // The register of the list window answers.
    cmRegisterOf = 3059,

    cmOutOfMemory = 3057,

    // Commands of a report window.
    cmReportFind = 3060,
    cmReportFindNext = 3061,
    cmReportPrint = 3062,
};

// The help commands that change the topic of an open help window. Outside
// help they open the help window on the same topics.
enum : std::uint16_t {
    cmHelpHelp = 2097,  // the topic on using help
    cmHelpIndex = 2098, // the help index
};
