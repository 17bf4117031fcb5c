#pragma once

#include <string>
#include "platform/rtl/Excecoes.h"

class TDataSet;
class Tfrmmodule;

// An event of a CT-e goes to the authority from the record its key is, and what the authority registers is recorded
// into that record alone (one key, one record: ChaveDeUmRegistroCTe.h). Where a database already holds one key in
// several records, the authorized document of that key kept here decides which.

// Inside the caller's transaction, the CT-e record current in Nota (tblnota) locked and read as the server holds it
// (TravarNota; a record not stored yet is read from the window): empty when no other record holds its key or
// protocol (DonosDaChave, read by ChaveLida), or when the authorized document of that key kept in the CT-e folder of
// the company Modulo is connected to (CTeAutorizadoGuardado, of the record's protocol) carries this record's number,
// series and total and no other holder's. Otherwise the refusal of Evento ("o cancelamento") for the clerk, naming the
// record the document carries and what to do, or, without such a document, every record holding the key; without a
// final "Nada foi enviado.". Raises EBancoDados on the server's failure.
std::string RecusaChaveDeOutroRegistro(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Evento);

// An event's answer left unrecorded because, at the answer, the record's key is another record's.
class EChaveDeOutroRegistro : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Inside the caller's transaction, once the authority answered an event Evento of the record current in Nota,
// before anything of it is recorded: raises EChaveDeOutroRegistro with RecusaChaveDeOutroRegistro's refusal,
// Registrado (what the authority registered: "O cancelamento do CT-e 5 foi registrado na SEFAZ") and that nothing was
// recorded; nothing when the key is the record's.
void ExigirChaveDoRegistro(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Evento,
                           const std::string& Registrado);
