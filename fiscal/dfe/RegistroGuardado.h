#pragma once

// What the authority registered, as the processed file kept on disk holds it. A processed document (its protocol)
// and a processed event (its registration) are the request followed by the authority's answer, so the answer's
// status and protocol are the last of the file. What is kept there is the truth the records follow: a record the
// database could not store is finished from it, and it is never written over by a second answer.

#include <optional>
#include <string>

struct TRegistroGuardado {
    int cStat = 0;
    std::string nProt;
};

// The authority's answer kept in Arquivo: its status and protocol, when the file exists and its answer carries a
// protocol with an authorization (100, 150) or a registration (134, 135, 136). nullopt otherwise.
std::optional<TRegistroGuardado> RegistroGuardado(const std::string& Arquivo);

// The name under which a processed file Nome of protocol NovoProtocolo goes in Pasta (ending in "/"): Nome itself,
// unless a file of that name keeps another protocol; then Nome with "-" and NovoProtocolo before its first "-"
// ("<Id digits>-<protocol>-procEventoNFe.xml"), so that the protocol kept is never written over.
std::string NomeSemSobrepor(const std::string& Pasta, const std::string& Nome, const std::string& NovoProtocolo);
