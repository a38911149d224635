#pragma once
// A free-text note: the multi-line edit box (Return starts a new line), "Clear" empties the box, OK
// takes the box into the note, Cancel leaves the note as it was. The dialog sits at the top left of
// the screen with the soft keyboard below it. The job's and the sequence's notes differ only in their
// template and title (DlgJobNotes, DlgSequenceNotes).

#include "ui/ColorEdit.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <string>

class DlgNotes : public DlgPopup {
public:
    DlgNotes(int templateId, plat::Window* parent, std::string note);

    const std::string& note() const { return note_; }

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;

private:
    std::string note_;
    GreenButton ok_;
    GreenButton cancel_;
    GreenButton clear_;
    ColorEdit edit_;
};
