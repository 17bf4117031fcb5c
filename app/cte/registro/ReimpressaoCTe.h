#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fiscal/xml/pcnConversao.h"

class TDataSet;
class Tfrmmodule;

// A CT-e file picked at "REIMPRIMIR", as the authority's answer to its query tells of it.
struct TDocumentoReimpresso {
    std::string Chave;          // the document's key (its Id's digits)
    TpcnTipoAmbiente Ambiente;  // the environment the authority answered in
    int cStat = 0;              // the answer's status and reason, for the clerk
    std::string xMotivo;
    // The authorization (100, 150) or the denial (110, 301, 302, Denegado) of this key the answer gives, classed as
    // every answer is (DesfechoCTe.h); empty when it gives neither.
    std::string Protocolo;
    bool Denegado = false;
    std::string Recibo;  // the lot's receipt, from the replies kept on disk; may be empty
};

// What came of the record: completed from its own document, or left as it was.
struct TReimpressaoDecidida {
    bool DoRegistro = false;
    std::string Numero;  // the record's number as the server holds it
    std::string Chave;   // the record's key as the server holds it afterwards
    std::string Recusa;  // !DoRegistro: the sentence for the clerk, ending "nada foi gravado no CT-e N."
    std::string Aviso;   // DoRegistro: what the answer says of the record's marks, for the clerk; empty for nothing
};

// In one transaction of Nota's connection, the record current in Nota locked and read as the server holds it, with its
// mark of a send and the company's CNPJ (TravarRegistroDoArquivo): the record takes Documento only when it is that
// record's document (RecusaDoArquivo, ArquivoDoRegistroCTe.h: the key's issuer, model, series and number the record's,
// the key the record holds and its standing send's, in the send's environment, else Ambiente, the settings tab's), and
// only with what the authority's answer says: an authorization or a denial of the protocol the record holds when it
// holds one. The answer is then recorded as every answer is (GravarRespostaCTe, RespostaGravadaCTe.h), with the
// receipt Documento names, and Guardar runs (it keeps the document on disk). A record that keeps a cancellation, or
// holds the same protocol with the other status, takes nothing and Guardar does not run: Recusa says why. Any other
// document writes nothing, and Recusa names it ("O arquivo escolhido é o CT-e 1
// (série 1, chave …), não o CT-e 2 desta janela (série 1): …"). A record not stored yet raises EROZuException, one
// gone TravarNota's refusal; database failures are raised, the transaction rolled back. The window's copy is not read
// again here.
TReimpressaoDecidida ConcluirRegistroReimpresso(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                                const TDocumentoReimpresso& Documento,
                                                const std::function<void()>& Guardar);
