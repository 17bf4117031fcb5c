#pragma once

#include <optional>
#include <string>

#include <QVariant>

#include "app/dados/InutilizacoesCTe.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
class TDataSet;
class Tfrmmodule;

// Whether a CT-e record holds a voided number: one rule for the send, the finance and the voiding's marks. "GERAR CTE"
// (and every road that sends) never sends a record whose number and series are recorded voided in the environment the
// send goes to (InutilizacoesCTe.h: every record goes out as the company's CT-e), nor any record whose "Inutilizada"
// box is ticked (voidings of earlier versions, or made elsewhere, are known only by it). Such a record keeps no
// receivable while it holds no authorization and is not being sent, when it is one of the company's own CT-e
// (CondicaoCTeDaEmpresa, NumeracaoDocumentos.h: its "Modelo" 57 or empty, blanks aside, its key, if any, the
// company's), as the voiding marks it; the box alone keeps any record without one, as it always did. A number voided
// in the other environment holds nothing here, and the numbering passes over voided numbers of either environment on
// its own (AlocarNumero).

// What the voidings left on a record's number.
struct TNumeroInutilizadoCTe {
    bool Marcada = false;                          // its "Inutilizada" box
    std::optional<TInutilizacaoCTe> Inutilizacao;  // its number recorded voided in the environment of the send
    // The key of a send voided over that the record keeps while it holds that number (ChaveInutilizadaDoRegistroCTe).
    std::string Chave;
    // The send refuses the record as voided (RecusaInutilizadoCTe).
    bool Inutilizado() const { return Marcada || Inutilizacao.has_value(); }
};

// Inside the caller's transaction: what the voidings recorded for Ambiente say of the record Registro (null: not
// stored) holding Numero of the series Serie as the table writes them, its box Marcada. Each voiding is read by an
// indexed equality. Raises EBancoDados.
TNumeroInutilizadoCTe LerNumeroInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Registro,
                                              const std::string& Serie, const std::string& Numero, bool Marcada,
                                              TpcnTipoAmbiente Ambiente);
// The same for the record current in Nota, by the number and series its fields hold.
TNumeroInutilizadoCTe LerNumeroInutilizadoCTe(TDataSet& Nota, bool Marcada, TpcnTipoAmbiente Ambiente);

// Inside the caller's transaction, the stored record Registro read as the server holds it (its row locked): what keeps
// it without a receivable, as the rule above says; nullopt when it keeps one (authorized, being sent, its number free
// in Ambiente with its box unticked, or voided but not one of the company's own CT-e, CNPJ CnpjEmpresa), and for a
// record not stored or gone. Raises EBancoDados.
std::optional<TNumeroInutilizadoCTe> InutilizadoSemReceber(TConexaoBanco& Conexao, const QVariant& Registro,
                                                           const std::string& CnpjEmpresa, TpcnTipoAmbiente Ambiente);
// InutilizadoSemReceber on Modulo's company connection, for the company open in it.
std::optional<TNumeroInutilizadoCTe> InutilizadoSemReceber(Tfrmmodule& Modulo, const QVariant& Registro,
                                                           TpcnTipoAmbiente Ambiente);

// What a save or a loader tells of the CT-e Numero whose number is recorded voided (Inutilizacao), its box Marcada or
// not: that it keeps no receivable and is not sent with that number, and how to go on under another "Numero CTE".
std::string AvisoNumeroInutilizadoCTe(const std::string& Numero, const TInutilizacaoCTe& Inutilizacao, bool Marcada);
