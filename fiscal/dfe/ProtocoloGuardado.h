#pragma once

#include <optional>
#include <string>

// An authorization kept on disk: the processed file (the document joined with its protocol) written once the
// authority answered, read back so that a record the company database could not store is finished from it
// instead of sending the document again. Any stack's processed file (CT-e, MDF-e, NF-e): its protocol's infProt.
struct TProtocoloGuardado {
    int cStat = 0;
    std::string Protocolo;  // nProt
};

// The protocol of the processed file Arquivo when it is one for the key Chave and carries a protocol number;
// nullopt when the file is missing, holds only the signed document (as written before the send), or its protocol
// is of another key. A file that exists but cannot be read raises EInOutError.
std::optional<TProtocoloGuardado> ProtocoloGuardado(const std::string& Arquivo, const std::string& Chave);
