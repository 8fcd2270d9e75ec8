#pragma once

#include <QString>

#include <exception>
#include <string>

class QFileDevice;

// Failure codes. 53 and 32755 have fixed meanings; the others are ours, chosen after the
// classic run-time error numbers so that a reported code tells what went wrong.
namespace FailureCode {
constexpr int ExitRequested = 18;    // a termination signal or the session's end came during
                                     // a long loop, which stops for the exit step; never shown
constexpr int InternalError = 51;    // an exception that is no Failure, caught by a command,
                                     // start-up or the exit step
constexpr int BadFileName = 52;      // a path or word that cannot be written in Windows-1252
constexpr int FileNotFound = 53;     // a file to read is not there (nor, perhaps, its folder);
                                     // reported as "Tiedostoa <path> ei löydy."
constexpr int DeviceIO = 57;         // read or write error of the device, or a file grown
                                     // past the process's file-size limit
constexpr int DiskFull = 61;         // no space left
constexpr int PermissionDenied = 70; // no permission to read the file, or to replace it
constexpr int PathFileAccess = 75;   // any other failure, e.g. a folder named as the file
constexpr int PathNotFound = 76;     // the folder to write into does not exist
constexpr int DialogCancelled = 32755;
} // namespace FailureCode

// The one failure type of the program: a code and the path concerned.
class Failure : public std::exception {
public:
    explicit Failure(int code, const QString& path = {});

    int code() const { return m_code; }
    const QString& path() const { return m_path; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // The failure as a command reports it: "Tiedostoa <path> ei löydy." for 53, "Tapahtui
    // virhe. Virhekoodi on <code>" for any other code (failureText; defined with the other
    // message texts in MessageTexts.cpp).
    QString message() const;

private:
    int m_code;
    QString m_path;
    std::string m_what;
};

// Maps a failed QFile/QSaveFile operation on path onto a Failure code. The one place where
// Qt's file errors are translated. reading says whether the file was opened for reading.
Failure failureFromFile(const QFileDevice& file, const QString& path, bool reading);
