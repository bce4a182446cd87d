/*
 * Flips the state the subclass holds, then repaints image and label from it.
 */
#include "ui/Toggle.h"

void Toggle::OnClick() {
    SetIsOn(!IsOn());
    Refresh();
}

void Toggle::Refresh() {
    const bool on = IsOn();
    if (image) image->SetColor(on ? imageOn : imageOff);
    if (text) {
        text->SetText(on ? "ON" : "OFF");
        text->SetColor(on ? textOn : textOff);
    }
}
