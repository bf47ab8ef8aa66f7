#pragma once

#include "platform/NetEnvironment.h"

// A fixed address table in place of the system's (tests).
class NetEnvironmentTable : public NetEnvironment
{
public:
    NetEnvironmentTable(QString primary, std::vector<NetAddressRow> rows)
        : primary_(std::move(primary)), rows_(std::move(rows)) {}
    QString primaryAddress() override { return primary_; }
    std::vector<NetAddressRow> addressTable() override { return rows_; }

private:
    QString primary_;
    std::vector<NetAddressRow> rows_;
};
