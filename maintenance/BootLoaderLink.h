#pragma once

#include "devicelink/HidExchange.h"

#include <QString>
#include <cstdint>
#include <memory>

// The record exchange with a unit's boot loader, on handles of its own: one
// report carrying the record, then input reports until one echoes the
// record's first byte, through the USB transport's report exchange; that
// report's byte 2 is the status ("O" accepted, "F" finished, anything else a
// failure).
class BootLoaderLink
{
public:
    static constexpr uint8_t kAccepted = 'O';
    static constexpr uint8_t kFinished = 'F';
    // The whole wait for one record's answer, however many other reports arrive.
    static constexpr int kAnswerMs = 3000;

    // Opens the unit at `path`; nullptr when it cannot be opened.
    static std::unique_ptr<BootLoaderLink> open(const QString &path);

    // Sends one record; the status byte of the answer, 0 on an error or when no answer came in time.
    uint8_t sendRecord(const HidReport &report);

private:
    HidExchange x_;
};
