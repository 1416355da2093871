#pragma once
// The update module: loads the update checker from "Sparkle.framework" beside the
// executable, checks for newer versions at start-up (when the preferences ask for it)
// and from the Check Update command, keeps the start-up preference and the update
// texts in English, French and German.
#include <QString>
#include <optional>

#include "platform/FileRef.h"

class TSUUpdater;

namespace SparkleModule {

// State.
extern bool CheckAtStart;       // check for updates when the program starts
extern bool gSparkleOn;         // loading has not failed
extern TSUUpdater* Sparkle;     // the one updater, owned by the module; null until loaded
extern bool AfficheSiUpToDate;
extern QString SetupName;
extern QString StrUrlBase;

// Update texts (empty until the first language switch).
extern QString StrSparkleInitError;
extern QString StrYourApp;
extern QString StrUptoDate;
extern QString StrNewerVersion;
extern QString StrOf;
extern QString StrwWishUpdate;
extern QString StrNotWebConnected;
extern QString StrVersionNumbers;
extern QString StrBadFormat;
extern QString StrOr;
extern QString StrErrorInCompression;
extern QString StrWebPatient;
extern QString StrNotFound;
extern QString StrWarningDowload;
extern QString StrWarningForUpdate;
extern QString StrTheSearch;
extern QString StrNotASuccess;
extern QString StrDescriptionFile;
extern QString StrWasNotFound;
// The checker's messages about a redirect that cannot be followed for its address:
// none given; one longer than an address may be (%1 its length, %2 the bound, %3 the
// address as quoted); one too long to be read at all.
extern QString StrRedirectNoAddress;
extern QString StrRedirectTooLong;
extern QString StrRedirectUnreadable;
// The checker's other messages: a redirect to an address a feed could not have (%1 the
// address as quoted); more redirects than allowed (%1 how many are); a feed larger than
// it reads (%1 megabytes); a document that is not a feed, one that breaks off (%1 the
// line, %2 the parser's words), one with nothing in it; a check stopped at its deadline
// (%1 seconds); a checker without a feed address.
extern QString StrRedirectNotAllowed;
extern QString StrTooManyRedirects;
extern QString StrFeedTooLarge;
extern QString StrFeedNotRss;
extern QString StrFeedNotWellFormed;
extern QString StrFeedEmpty;
extern QString StrCheckDeadline;
extern QString StrNoFeedAddress;
// Why the network gave no feed: the server's host not found (%1 the host), the
// connection refused or closed before an answer (%1 the host), no answer in time (%1 the
// host), no secure connection (%1 the host), the network unreachable (%1 the host); an
// HTTP error (%1 the status, %2 the server's reason, %3 the address as quoted); anything
// else (%1 the address as quoted, %2 the network layer's own words).
extern QString StrNetHostNotFound;
extern QString StrNetRefused;
extern QString StrNetClosed;
extern QString StrNetTimeout;
extern QString StrNetNotSecure;
extern QString StrNetUnreachable;
extern QString StrNetHttpError;
extern QString StrNetOther;
// Said when the user asked for a newer version's download page and nothing opened it
// (no web browser); the page's address follows on a line of its own.
extern QString StrDownloadPageNotOpened;

// Entry points.
void InitSparkle();
void VerifieMiseAJour();
void CheckUpdate(bool b);
void WriteCheckStartPrefs(platform::TextOutputStream& stream);
void ReadCheckStartPrefs(platform::TextInputStream& stream);
// The same two lines for a value that is not (or not yet) CheckAtStart: the value to
// write, and the value the lines hold, CheckAtStart left as it is.
void WriteCheckStartValue(platform::TextOutputStream& stream, bool checkAtStart);
bool ReadCheckStartValue(platform::TextInputStream& stream);
void SetLangageSparkle();

// Tests: back to the state of a program that has just started (no updater, every
// text empty, CheckAtStart false).
void ResetForTests();
// Tests: the folder looked in instead of "Sparkle.framework" beside the executable
// (a null reference stands for one that cannot be made); empty to look beside it again.
void SetFrameworkFolderForTests(const std::optional<platform::FolderItem>& folder);

}  // namespace SparkleModule
