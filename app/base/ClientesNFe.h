#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/base/CamposDataSet.h"

namespace nfe {
class TNFe;
}

// The parties of imported NF-e (the issuer, the recipient) as rows of the clients table `clientes`, written
// through the data module's dataset tblclientes. Every search is an exact comparison on the column CNPJ over the
// table as it stands in the database: the dataset is read again first, so rows other workstations added count.

// The recipient document of an export for a recipient abroad who has no identification of its own: the export CT-e
// takes it, and so does the client registered for such a recipient.
inline constexpr const char* DocumentoExteriorSemIdentificacao = "99999999000000";

// The document an NF-e's party is written and registered under: its CNPJ or CPF cleaned (CNPJCPFLimpo); for a
// recipient abroad, which has neither, its foreign identification (idEstrangeiro, trimmed), or
// DocumentoExteriorSemIdentificacao when that is empty.
std::string DocumentoParteNFe(const std::string& CNPJCPF, const std::string& IdEstrangeiro = "");
// Whether the NF-e's recipient has no CNPJ nor CPF: a recipient abroad, registered by DocumentoParteNFe's foreign
// document.
bool DestinatarioNoExterior(const nfe::TNFe& NF);

// One party as the clients table receives it. Texts left empty stay NULL in the new row.
struct TClienteNFe {
    std::string CNPJ;  // as the caller wants it stored and sought
    std::string InscEstadual, Nome, Endereco, NUM, Bairro, Cep, Telefone;
    std::string Cidade, Estado;  // stored in capitals
    int32_t CodCidade = 0;       // IBGE code of the city; 0 leaves the four city-code columns empty
    std::string Espaco;          // ESPACO
    bool Cliente = true;         // also a client (Cliente 1), not only a supplier
};

// Reads tblclientes again (opening it when closed) and moves it to the client whose CNPJ is that text; false,
// and the dataset somewhere, when there is none.
bool LocalizarCliente(TDataSet& Clientes, const std::string& CNPJ);

// When no client has Parte.CNPJ, appends and posts a row: Codigo1 the highest in the table + 1 (1 for an empty
// table), taken with the post in one transaction (GravarComCodigoNovo), Fornecedor 1, Cliente 1 when Parte.Cliente,
// TipoCadastro "F", the party's columns, Cidade and Estado in capitals, UF_IBGE and CDFISCAL the first two digits of
// the city code, Area and COD_CIDADE_IBGE the code. The server numbers Index and stamps Campo10. A text longer than its
// column is cut to it, with a line in Cortes when that is given, so that no document stops on a length. True when a row
// was added; a database failure raises EBancoDados and cancels the new row.
bool RegistrarClienteNFe(TDataSet& Clientes, const TClienteNFe& Parte, TCortes* Cortes = nullptr);

// The stored Telefone of the client with that CNPJ, or nothing when there is none.
std::optional<std::string> TelefoneCliente(TDataSet& Clientes, const std::string& CNPJ);

// Sets the client's Telefone to Telefone when a client has that CNPJ and its phone is empty or differs, and posts
// it. True when a row changed.
bool AtualizarTelefoneCliente(TDataSet& Clientes, const std::string& CNPJ, const std::string& Telefone);

// A zip code as the records keep it: its eight digits, leading zeros kept; empty for none.
std::string TextoCep(int32_t Cep);
// A code's decimal text; empty for 0.
std::string TextoCodigo(int32_t Codigo);

// Writes the NF-e's issuer into the party columns of the record Nota (edit or insert state): Cnpj/Cpf, Cep,
// Endereco, Num (the house number as the caller stores it), Complemento emptied, Bairro/Distrito, Codcidade,
// Codest, Municipio, Uf, Fone/Fax, InscEstadual and RazaoSocial; a text longer than its column is cut to it, with a
// line in Cortes when that is given.
void EscreverEmitenteNoRegistro(TDataSet& Nota, const nfe::TNFe& NF, const std::string& Numero,
                                TCortes* Cortes = nullptr);
