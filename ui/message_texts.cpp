/*
 * Maps message codes to the fixed texts shown for them. One constant table holds the pairs, and
 * both functions read it: one hands out the whole table, the other searches it for a single code.
 * Nothing changes at run time, so calls need no set-up and may come in any order. The array takes
 * its length from its rows, so a new row needs no count changed elsewhere.
 */
#include "ui/message_texts.h"

#include <array>


namespace sidewise {

namespace {

// A new refusal with a text of its own gets its code in message_code.h and a
// row here.
constexpr std::array kTexts{
    MessageText{code::kFileNotFound, "FILE NOT FOUND"},
    MessageText{code::kPathNotFound, "PATH NOT FOUND"},
    MessageText{code::kAccessDenied, "FILE ACCESS DENIED"},
    MessageText{code::kInvalidDrive, "INVALID DRIVE NUMBER"},
    MessageText{code::kCurrentDirectory, "CANNOT REMOVE CURRENT DIRECTORY"},
    MessageText{code::kNotSameDevice, "CANNOT RENAME ACROSS DRIVES"},
    MessageText{code::kNotAssigned, "FILE NOT ASSIGNED"},
    MessageText{code::kWriteProtected, "DISK IS WRITE PROTECTED"},
    MessageText{152, "DRIVE NOT READY"},
    MessageText{156, "DISK SEEK ERROR"},
    MessageText{158, "SECTOR NOT FOUND"},
    MessageText{code::kWriteFault, "DEVICE WRITE FAULT"},
    MessageText{code::kReadFault, "DEVICE READ FAULT"},
    MessageText{code::kHardwareFailure, "HARDWARE FAILURE"},
    MessageText{code::kPathsMustDiffer, "PATHS MUST BE DIFFERENT"},
    MessageText{code::kDirectoryNotFound, "DIRECTORY NOT FOUND"},
    MessageText{code::kNoFilesFound, "NO FILES FOUND"},
    MessageText{code::kNothingToDelete, "NO FILE HERE TO DELETE"},
    MessageText{code::kCannotCopyDirectory, "CANNOT COPY A DIRECTORY"},
    MessageText{code::kNothingToCopy, "NO FILE HERE TO COPY"},
    MessageText{code::kNothingToRename, "NO FILE HERE TO RENAME"},
    MessageText{code::kPrinterNotOnline, "PRINTER NOT ONLINE"},
    MessageText{code::kCannotEdit, "CAN NOT EDIT"},
    // The refusals and faults that keep files safe.
    MessageText{code::kSameFile, "SOURCE AND TARGET ARE ONE FILE"},
    MessageText{code::kDiskFull, "DISK FULL"},
    MessageText{code::kFileTooLarge, "FILE TOO LARGE FOR TARGET"},
    MessageText{code::kSourceChanged, "SOURCE CHANGED, NOT DELETED"},
    MessageText{code::kDirectoryNotEmpty, "DIRECTORY NOT EMPTY"},
    MessageText{code::kTargetIsDirectory, "TARGET IS A DIRECTORY"},
    MessageText{code::kTooManySymbolicLinks, "TOO MANY SYMBOLIC LINKS"},
    MessageText{code::kChangedSinceListed, "FILE CHANGED SINCE LISTED"},
    MessageText{code::kFileTooLargeToEdit, "FILE TOO LARGE TO EDIT"},
    MessageText{code::kInvalidName, "NOT A VALID FILE NAME"},
    MessageText{code::kCopyStopped, "COPY STOPPED"},
    MessageText{code::kIntoItself, "CANNOT COPY A DIRECTORY INTO ITSELF"},
    MessageText{code::kTargetNotDirectory, "TARGET IS NOT A DIRECTORY"},
    MessageText{code::kSourceChangedDuringCopy, "SOURCE CHANGED DURING COPY"},
    MessageText{code::kNoTrashHere, "NO TRASH HERE"},
    // Sides on another host.
    MessageText{code::kNotOnRemoteSide, "NOT YET ON A REMOTE SIDE"},
    MessageText{code::kConnectionLost, "CONNECTION TO THE HOST LOST"},
    MessageText{code::kHostNeedsGnuFind, "THE HOST NEEDS GNU FIND"},
    MessageText{code::kCannotConnect, "CANNOT CONNECT TO THE HOST"},
    MessageText{code::kHostNeedsSha256sum, "THE HOST NEEDS SHA256SUM"},
    MessageText{code::kHostNeedsRsync, "THE COPY NEEDS RSYNC AT BOTH ENDS"},
    MessageText{code::kBetweenTwoHosts, "NO COPY BETWEEN TWO REMOTE SIDES"},
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it without copying. Its length follows the number of rows.
std::span<const MessageText> MessageTexts() { return kTexts; }

// Searches from the top and returns at the first match, so the rows need no sorting, but of two
// rows with one code only the upper would be found. For 158 it walks down to the row that holds
// "SECTOR NOT FOUND". The view returned refers to a string literal and stays valid after the call.
std::string_view TextOfCode(MessageCode code) {
  for (const MessageText& row : kTexts) {
    if (row.code == code) return row.text;
  }
  // An unknown code is not a failure: the empty view tells the caller that there is nothing to
  // show.
  return {};
}

}  // namespace sidewise
