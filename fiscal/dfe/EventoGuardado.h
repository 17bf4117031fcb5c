#pragma once

// The processed events the event services keep on disk ("<Id digits>-procEvento….xml"): what the authority
// registered, which the records follow when the database could not store it at once. A file that holds a protocol
// is the proof of a registration: a window finishes its record from it and never sends that event again, so the
// file is never written over.

#include <cstdint>
#include <optional>
#include <string>

// The name the event service gives the processed event of that kind, key and sequence: the digits of its Id
// followed by Sufixo ("-procEventoCTe.xml").
std::string NomeEventoProcessado(const std::string& TipoEvento, const std::string& Chave, int32_t Sequencia,
                                 const std::string& Sufixo);

// The protocol of the registration in the processed event Xml: the nProt of its answer Retorno ("retEventoCTe",
// "retEvento", "retEventoMDFe") when that answer registered the event and linked it to its document (134, 135): the
// registrations the records follow; empty otherwise (one not linked, 136, changes no record).
std::string ProtocoloRegistrado(const std::string& Xml, const std::string& Retorno);

struct TEventoGuardado {
    std::string Arquivo, Protocolo;
};
// The file named Nome (its letters in any case) in Pasta or a folder under it whose answer Retorno registered and
// linked the event; none when there is no such file.
std::optional<TEventoGuardado> EventoGuardado(const std::string& Pasta, const std::string& Nome,
                                              const std::string& Retorno);
