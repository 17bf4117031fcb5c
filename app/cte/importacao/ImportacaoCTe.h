#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Excecoes.h"

class TDataSet;
namespace cte {
struct TCTe;
}

// The columns a CT-e read from its XML file writes into a CT-e record (notassai) and into its invoice line
// (itensnota): one row per column, with the operations that write it. The values come from the document alone;
// the client's phone comes through a look-up the caller gives. Nothing here reads files or posts rows. The authority's
// answer a file carries (sent, denied, cancelled, voided, key, protocol, environment) is no column here: the loaders
// record it as every answer is recorded (RespostaGravadaCTe.h).

// The operations that write a document into the records; each writes its own set of columns.
enum class TCarregadorCTe {
    LoteComConsulta,  // "Carregar CTE em lote": the record of the same number and series, or a new one
    LoteSemConsulta,  // "Carregar sem consulta": always a new record
    UmArquivo,        // "Carregar um CTE": a new record with the reduced set of columns
    RegistroAtual,    // "Carregar CT-eletronico": the record the editor shows
    NfsPorCte,        // "Nfs por CTE": only the empty columns of the record's line, and the MDF-e flags
};

// A document that lacks what a column needs (no NF-e carried, a missing quantity group).
class EImportacaoCTe : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A document whose number another record holds: a number belongs to one record (NumeracaoDocumentos.h).
class ENumeroDeOutroCTe : public EImportacaoCTe {
public:
    using EImportacaoCTe::EImportacaoCTe;
};

// The phone of the client registered under that CNPJ; empty when there is none or it has no phone.
using TTelefoneCliente = std::function<std::string(const std::string& Cnpj)>;

// What a write left out, one line each for the load's list: a number of the document whose whole part does not fit
// its text column, which is left empty (never cut), named by its box or grid column.
using TAvisosCargaCTe = std::vector<std::string>;

// Writes the record columns of the document that Carregador writes into the current row of Nota, which must be
// in edit or insert state. The texts the CT-e writer reads back go whole (their columns hold what the layout
// allows); those kept only for reference (the issuer as carrier) as their columns hold them. A sender number that
// is no whole number raises EConvertError (except for UmArquivo, which copies it); a document without a weight (its
// first quantity group) raises EImportacaoCTe. Columns written before a failure keep their new values: the caller
// cancels the row.
TAvisosCargaCTe EscreverRegistroCTe(TDataSet& Nota, const cte::TCTe& CTe, TCarregadorCTe Carregador,
                                    const TTelefoneCliente& Telefone);

// Writes the invoice line of the document into the current row of Itens (edit or insert state) under the record
// NotaFiscal: the recipient and the first NF-e the CT-e carries. NfsPorCte fills only the columns that are empty.
// A document without NF-e or without a weight raises EImportacaoCTe.
TAvisosCargaCTe EscreverLinhaCTe(TDataSet& Itens, const cte::TCTe& CTe, TCarregadorCTe Carregador,
                                 const std::string& NotaFiscal, const TTelefoneCliente& Telefone);

// The count of volumes the document gives: its quantity in units ("03"), else nothing (a document that gives only
// weights or m³), when "Volumes" (Quantidade) and the line's quantity are left empty.
std::optional<double> VolumesCTe(const cte::TCTe& CTe);

// The record's number: the decimal text of ide.nCT.
std::string NumeroCTe(const cte::TCTe& CTe);

// The key of the first NF-e the document carries, which its invoice line holds in Cor; a document without NF-e
// raises EImportacaoCTe.
const std::string& ChaveNFeCTe(const cte::TCTe& CTe);
