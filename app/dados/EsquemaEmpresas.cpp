/*
 * Declares the columns of four tables as plain rows, which EsquemaBanco.cpp assembles into table
 * definitions. The rows serve both kinds of database: it keeps `empresa` for the companies
 * database and leaves `auxemp`, `emp` and `sys` to each company's own. A change here therefore
 * reaches both the tables created and the fields the datasets declare.
 */
#include "app/dados/EsquemaLinhas.h"

// The companies database's empresa (one row per company) and the company records of each company database.
// Permitir and Contabilidade are demanded by the declared fields but added as NULL columns by the upgrades.

namespace esquema {
namespace {

// Each row names its table, column and type, then optional flags; {"empresa", "CNPJ", Texto(20),
// Req} is a required text, while a row without flags takes the default. The order of rows is the
// order of columns. Names are used exactly as written, and "Data de Cadastro" and "@email" are
// valid in SQL only when quoted. `Codigo` of `empresa` identifies the connected company in
// EmpresaConectada.cpp, and `Nome` appears in its messages, so renaming either breaks those
// lookups.
const TLinhaEsquema Linhas[] = {
    {"empresa", "Codigo", Inteiro, Req | Auto},
    {"empresa", "CNPJ", Texto(20), Req},
    {"empresa", "InscEstadual", Texto(18)},
    {"empresa", "Filial", Texto(5)},
    {"empresa", "PartMicroGerais", Pequeno},
    {"empresa", "Cpf", Texto(18)},
    {"empresa", "Nome", Texto(50)},
    {"empresa", "Endereco", Texto(40)},
    {"empresa", "Num", Texto(6)},
    {"empresa", "Bairro", Texto(30)},
    {"empresa", "Cidade", Texto(30)},
    {"empresa", "Estado", Texto(4)},
    {"empresa", "Cep", Texto(9)},
    {"empresa", "Telefone", Texto(15)},
    {"empresa", "Fax", Texto(15)},
    {"empresa", "Data de Cadastro", Data},
    {"empresa", "Referencias", Texto(200)},
    {"empresa", "Obs", Texto(200)},
    {"empresa", "@email", Texto(60)},
    {"empresa", "CodEmp", Real},
    {"empresa", "TipoCadastro", Texto(3)},
    {"empresa", "Desctipocad", Texto(30)},
    {"empresa", "Ultacesso", Texto(30)},
    {"empresa", "Usuario", Texto(30)},
    {"empresa", "InscMunicipal", Texto(20)},
    {"empresa", "Contato", Texto(30)},
    {"empresa", "Cargo", Texto(30)},
    {"empresa", "AIDF", Texto(30)},
    {"empresa", "Logotipo", Texto(200)},
    {"empresa", "Codigo1", Inteiro},
    {"empresa", "FILIAL1", Pequeno},
    {"empresa", "Cnae", Texto(20)},
    {"empresa", "Complemento", Texto(50)},
    {"empresa", "Codest", Texto(2)},
    {"empresa", "Codcidade", Texto(10)},
    {"empresa", "Fantasia", Texto(50)},
    {"empresa", "Permitir", Texto(50), ReqNulo},
    {"empresa", "Contabilidade", Texto(100), ReqNulo},
    {"empresa", "xseg", Texto(200)},
    {"empresa", "cnpjseg", Texto(20)},
    {"empresa", "apol", Texto(50)},
    {"empresa", "averl", Texto(50)},
    {"empresa", "email1", Texto(50)},
    {"empresa", "email2", Texto(50)},
    {"empresa", "email3", Texto(50)},
    {"empresa", "numeroserie", Texto(100)},
    {"empresa", "SSLLib", Texto(10)},
    {"empresa", "CryptLib", Texto(10)},
    {"empresa", "HttpLib", Texto(10)},
    {"empresa", "XmlSignLib", Texto(10)},
    {"empresa", "campo1", Texto(100)},
    {"empresa", "campo2", Texto(100)},
    {"empresa", "campo3", Texto(100)},
    {"empresa", "campo4", Texto(100)},
    {"empresa", "ssltype", Texto(10)},
    {"auxemp", "Codigo", Inteiro, Req | Auto},
    {"auxemp", "CNPJ", Texto(20)},
    {"auxemp", "InscEstadual", Texto(18)},
    {"auxemp", "Nome", Texto(50)},
    {"auxemp", "CodEmp", Real},
    {"auxemp", "TipoCadastro", Texto(3)},
    {"emp", "cnpj", Texto(20)},
    {"emp", "NOMCLI", Texto(100)},
    {"emp", "SITUACAO", Texto(1)},
    {"emp", "DATA", Data},
    {"sys", "NOME", Texto(200)},
    {"sys", "DATA", Texto(20)},
    {"sys", "SITUACAO", Texto(10)},
};

}  // namespace

// Returns rows of both databases together, so a caller has to filter by table name, as
// TabelaDasEmpresas does. The span points at the static array and copies nothing.
std::span<const TLinhaEsquema> LinhasEmpresas() { return Linhas; }

}  // namespace esquema
