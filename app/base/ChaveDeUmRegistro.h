#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Excecoes.h"

class QVariant;
class TConexaoBanco;
class TDataSet;
class Tfrmmodule;

// One key, one record: an access key (or an authorization's protocol) names one CT-e record, and what goes to the
// authority for it or is recorded from it goes from and into that record alone.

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

// What tells that a key Chave or protocol Protocolo typed into the record Registro (its INDEX; null for a record not
// stored yet) is another record's (DonosDaChave): "a chave de acesso … já é do CT-e 1 da série 1 (registro 7,
// autorizado); cada chave guarda um só CT-e"; empty when no other record holds them. Read from what the server holds;
// raises EBancoDados on its failure.
std::string ChaveDigitadaDeOutro(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                                 const std::string& Protocolo);

// Inside a save of the record current in Nota, its number NotaFiscal as shown: raises EROZuException when the key or
// protocol typed into it (Digitadas: the boxes of the authority's answer typed, by column) is another record's
// (ChaveDigitadaDeOutro), naming that record; nothing is written and the typing stays.
void RecusarChaveDigitadaDeOutro(TDataSet& Nota, const std::vector<std::pair<std::string, QVariant>>& Digitadas);
