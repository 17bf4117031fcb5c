#pragma once

// The originating documents of a CT-e as both DACTE layouts list them, two to a row of the report form's
// documents table. Internal to fiscal/print.

#include <cstddef>
#include <string>
#include <vector>

class TTabelaMemoria;

namespace cte {
struct TCTe;
}

namespace cte::dacte {

// Kind; issuer's masked CNPJ/CPF or the access key in groups; series and number or the document's text.
struct TDocumentoOriginario {
    std::string Tipo, Emitente, Numero;
};

// What tells the layouts apart in the other documents (infOutros).
struct TRegrasOutros {
    const char* PrefixoDeclaracao;  // before the number of a declaration
    size_t LetrasDescricao;         // of the trimmed description of a document of another kind
    bool ListaCFeNFCe;              // false: a CF-e SAT or an NFC-e keeps its place with every text empty
};

// Every document in list order: invoices, NF-e, other documents, then per previous issuer its paper documents
// (a bill of lading with an empty kind) before its electronic ones. An NFC-e spells its kind by the half of the
// row it falls in.
std::vector<TDocumentoOriginario> DocumentosOriginarios(const TCTe& CTe, const TRegrasOutros& Regras);

// Empties the table and writes the documents two to a row ("TIPO_1", "CNPJCPF_1", "DOCUMENTO_1" and the same
// with "_2"), a last odd document alone in its row's first half; the cursor is left on the first row.
void PreencherTabelaDocumentos(TTabelaMemoria& Tabela, const std::vector<TDocumentoOriginario>& Documentos);

}  // namespace cte::dacte
