#pragma once
// The maker's addresses and names shown by the program (about box, help on the web).
// Change them here only.

namespace MakerSettings {

// The program's name as it stands in titles, file names and the checker's messages.
inline constexpr const char kProductName[] = "Tarvelo";

// The web site's root, without a trailing "/".
inline constexpr const char kSiteRoot[] = "https://www.quorvane.example";
// The contact address behind the about box's mail link.
inline constexpr const char kMailLink[] = "mailto:contact@quorvane.example";
// The contact name shown on the about box's mail label.
inline constexpr const char kContactName[] = "Quorvane";
// The copyright line of the about box.
inline constexpr const char kCopyrightLine[] = "Copyright \u00A9 2008-2012 Quorvane";

}  // namespace MakerSettings
