#pragma once

#include <string>

#include "platform/rtl/Excecoes.h"

class TDataSet;

// The authority's authorization of a CT-e, as its record keeps it.
struct TAutorizacaoCTe {
    std::string Numero;  // the CT-e's number, for the clerk
    std::string Chave;
    std::string Protocolo;
    std::string Recibo;  // empty when the answer was not the send's own (kept on disk, or queried): the record's stays
    // The document was sent now and authorized: the record is also marked neither cancelled nor inutilized. An
    // earlier authorization finished later leaves those marks as the record holds them.
    bool EnviadoAgora = true;
};

// The authorization the database could not record: its text is the whole message for the clerk.
class EAutorizacaoNaoGravada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Records Autorizacao in the CT-e record current in Nota, in one transaction of Nota's connection under the record's
// lock (TravarNota): Enviada 1 with the key and the protocol together, so that no record holds a protocol without
// being marked sent. What a failed run left not read again is read first, keeping what is typed. When this fails,
// the window goes back to what the server holds or, the server out of reach, to what it showed before, marked to be
// read again (never showing the record sent while the server may lack it), and EROZuException tells the clerk that
// the authority authorized the CT-e and that "GERAR CTE" again finishes the record (EAutorizacaoNaoGravada, with
// TextoRespostaNaoGravada).
void GravarAutorizacaoCTe(TDataSet& Nota, const TAutorizacaoCTe& Autorizacao);
