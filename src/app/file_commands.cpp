#include "app/file_commands.h"

#include "app/rcpt_app.h"
#include "database/commands.h"
#include "dos/paths.h"
#include "help/help_contexts.h"
#include "tv/app/desktop.h"
#include "tv/dialogs/ch_dir_dialog.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"
#include "tv/objects/memory.h"

#include <memory>
#include <string>

void OpenListFile() {
    if (!RcptApp)
        return;
    auto* made = new TFileDialog("*.RCT", "Open File", "~N~ame", fdOpenButton, hlOpenListDlg);
    made->HelpCtx = hcFOpen;
    if (!RcptApp->ValidView(made))
        return;
    // The dialog goes when the command ends, whichever way it ends.
    std::unique_ptr<TFileDialog> dialog(made);
    if (Desktop->ExecView(dialog.get()) == cmCancel)
        return;
    std::string name;
    dialog->GetFileName(name);
    if (!FileExists(name)) {
        MessageBox("Cannot find file (" + name + ").", mfError | mfOKButton);
        return;
    }
    if (LowMemory()) {
        RcptApp->OutOfMemory();
        return;
    }
    // A list window that has the file open already only comes to the front.
    if (TView* open = Message(Desktop, evBroadcast, cmEditingFile, &name)) {
        open->Select();
        return;
    }
    // Every window closes through its own checks; one that refuses still
    // takes the command, and is asked again until it lets itself close.
    while (Message(Desktop, evCommand, cmClose, nullptr)) {
    }
    // FIXME: the list window for the file comes with the list window itself.
    TView::EnableCommands(TCommandSet{cmDoPrintList, cmDoPrintCash, cmDoPrintAccts});
}

void ChangeDirectory() {
    if (!RcptApp)
        return;
    auto* dialog = new TChDirDialog(cdNormal, hlChangeDir);
    dialog->HelpCtx = hcFCChDirDBox;
    RcptApp->ExecuteDialog(dialog);
}
