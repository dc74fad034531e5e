/*
 * Holds the texts and closing flags of a message popup as plain values, with a constructor that
 * fills them all at once.
 */
#pragma once

#include <string>

namespace Norva::UI
{

// What the generic message popup shows; texts arrive already localized.
struct PopupOptions
{
    std::string ActionID;
    std::string Title;
    std::string Description;
    std::string ActionTitle;
    bool Closable = true;
    bool CloseAfterAction = true;

    // Leaves the texts empty and both flags true, from the initialisers above.
    PopupOptions() = default;
    PopupOptions(std::string actionId, std::string title, std::string description, std::string actionTitle,
                 bool closable, bool closeAfterAction)
        : ActionID(std::move(actionId)), Title(std::move(title)), Description(std::move(description)),
          ActionTitle(std::move(actionTitle)), Closable(closable), CloseAfterAction(closeAfterAction)
    {
    }
};

} // namespace Norva::UI
