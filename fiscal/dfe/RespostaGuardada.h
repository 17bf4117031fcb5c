#pragma once

// The authority's answers kept on disk: the processed document (the document joined with its authorization) and
// the processed event (the request followed by its registration), written once the authority answered and read
// back so that a record the company database could not store is finished from them instead of sending again. What
// is kept there is the truth the records follow, so it is never written over by a second answer: another answer
// written under the same name in a folder goes, under the name with its protocol, into the folder's place aside for
// that name, "A_PARTE/<stem>/" (the stem being the name up to its first "-": the key, or the event's Id digits), where
// a reader finds it by name, however many files the folder holds.
//
// A kept file counts only when it is the authority's answer to the document or event expected, read as XML (the
// safe parse of outside XML, XmlExterno_libxml2.h): references decoded, comments and CDATA sections as XML reads
// them, elements of the layouts' namespaces (or of none) under any prefix. Any other file (missing, unreadable,
// damaged, of another key, kind, sequence or environment, a rejection) counts as no file: nothing here throws.

#include <cstdint>
#include <optional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

// The document or event a kept answer must answer. TipoEvento empty: the authorization of the document of key
// Chave (its infProt, every CTe, MDFe or NFe the file holds of that key by its Id). Otherwise the registration
// of its event TipoEvento ("110111") of sequence Sequencia (the answer's infEvento under retEventoCTe, retEvento or
// retEventoMDFe). The key holds no environment: the answer counts only when given in Ambiente, the one the document
// or event is issued in (the tpAmb of the authority's answer and of every document or request of that key the
// file holds). SoVinculado: only a registration the authority linked to the document (134, 135) counts, for the
// records that follow only those. ProtocoloDoDocumento, for an event: when given, only the registration of a request
// naming that authorization of the document (its detEvento's nProt: the one a cancellation cancels) counts, so that an
// event about another issue of the key is never taken for the record's.
struct TRespostaEsperada {
    std::string Chave;
    TpcnTipoAmbiente Ambiente;
    std::string TipoEvento;
    int32_t Sequencia = 1;
    bool SoVinculado = false;
    std::string ProtocoloDoDocumento;
};

struct TRespostaGuardada {
    int cStat = 0;  // 100 or 150 for a document; 134, 135 or 136 for an event
    std::string nProt;
    std::string Arquivo;
};

// The authority's answer kept in Arquivo when it is the one Esperada describes, with a protocol number and a status
// of authorization (100, 150) or registration (134, 135, 136); nullopt otherwise.
std::optional<TRespostaGuardada> RespostaGuardada(const std::string& Arquivo, const TRespostaEsperada& Esperada);

// The name the event service gives the processed event Evento: the digits of its Id followed by Sufixo
// ("-procEventoCTe.xml").
std::string NomeEventoProcessado(const TRespostaEsperada& Evento, const std::string& Sufixo);

// Whether the file name Arquivo is one a kept answer written under Nome may have: Nome itself, or Nome set aside under
// a protocol, with "-" and the protocol's digits before its first "-" (ArquivoSemSobrepor,
// AfastarRespostaDeOutroAmbiente), their letters in any case.
bool NomeDeRespostaGuardada(const std::string& Arquivo, const std::string& Nome);

// The same as RespostaGuardada for the answer written under the name of Arquivo, under any name such an answer may
// have (NomeDeRespostaGuardada): Arquivo itself first, then the files of its place aside in the order of their names.
// An answer the program set aside before beside the others in the folder ("<key>-<protocol>-cte.xml") is given its
// place aside too, as a second name of the same file (a link, or a copy where the disk makes no links), by the first
// lookup in that folder, which lists it once and leaves the mark "A_PARTE/.nomes-anteriores"; a folder where that
// cannot be done is listed at each lookup instead. The readers of kept answers go through here, so that an answer set
// aside is found by the next click.
std::optional<TRespostaGuardada> RespostaGuardadaSobONome(const std::string& Arquivo,
                                                          const TRespostaEsperada& Esperada);

// The same as RespostaGuardada for the processed event Evento under its name (NomeEventoProcessado) or a name it may
// have (NomeDeRespostaGuardada) in Pasta or a folder under it (its places aside among them): the first such file
// that holds its registration.
std::optional<TRespostaGuardada> EventoGuardadoNaPasta(const std::string& Pasta, const TRespostaEsperada& Evento,
                                                       const std::string& Sufixo);

// The file into which the processed event Evento, Nome, of protocol NovoProtocolo is written in Pasta (ending in
// "/"): Pasta + Nome, unless the file of that name keeps Evento's registration (in either environment) under another
// protocol; then Nome with "-" and NovoProtocolo before its first "-" in its place aside
// ("A_PARTE/<Id digits>/<Id digits>-<protocol>-procEventoNFe.xml").
std::string ArquivoSemSobrepor(const std::string& Pasta, const std::string& Nome, const TRespostaEsperada& Evento,
                               const std::string& NovoProtocolo);

// Before a document of Esperada's environment is written under Arquivo (a new issue of the key): a file there that
// keeps the authority's answer to it given in the other environment is moved to its place aside, under its protocol
// ("A_PARTE/<key>/<key>-<protocol>-cte.xml"). Whether one was moved; a move that fails raises EROZuException, and
// nothing may then be written there.
bool AfastarRespostaDeOutroAmbiente(const std::string& Arquivo, const TRespostaEsperada& Esperada);
