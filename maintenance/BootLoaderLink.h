#pragma once

#include "platform/HidBackend.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// The record exchange with a unit's boot loader, on a device handle of its
// own: one report carrying the record, then input reports until one echoes
// the record's first byte; that report's byte 2 is the status ("O" accepted,
// "F" finished, anything else a failure).
class BootLoaderLink
{
public:
    static constexpr uint8_t kAccepted = 'O';
    static constexpr uint8_t kFinished = 'F';
    // The whole wait for one record's answer, however many other reports arrive.
    static constexpr int kAnswerMs = 3000;

    // Opens a device of the maker at `path`; nullptr when it cannot be opened.
    static std::unique_ptr<BootLoaderLink> open(const QString &path);
    explicit BootLoaderLink(std::unique_ptr<HidDevice> device) : device_(std::move(device)) {}

    // Sends one record; the status byte of the answer, 0 on an error or when no answer came in time.
    uint8_t sendRecord(const HidReport &report);

private:
    std::unique_ptr<HidDevice> device_;
};
