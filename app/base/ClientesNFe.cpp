/*
 * Moves the parties of an NF-e into the database, either as rows of the clients table or as the
 * sender columns of a record. Client operations all start from LocalizarCliente, which rereads the
 * table and leaves the cursor on the match, and the later reads and edits depend on that position.
 * Client writes are posted here and cancelled on failure, while the sender columns are only filled
 * in and their posting is left to the caller.
 */
#include "app/base/ClientesNFe.h"

#include <algorithm>

#include "app/base/CamposDataSet.h"
#include "app/base/CodigoSequencial.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The party's texts with the captions its cuts are reported by; an empty text leaves the column NULL.
void EscreverTextos(TDataSet& Clientes, const TClienteNFe& Parte, TCortes* Cortes) {
    const struct {
        const char* Coluna;
        const char* Legenda;
        std::string Valor;
    } textos[] = {
        {"InscEstadual", "Inscrição estadual do cliente", Parte.InscEstadual},
        {"Nome", "Nome do cliente", Parte.Nome},
        {"Endereco", "Endereço do cliente", Parte.Endereco},
        {"NUM", "Número do endereço do cliente", Parte.NUM},
        {"Bairro", "Bairro do cliente", Parte.Bairro},
        {"Cep", "CEP do cliente", Parte.Cep},
        {"Telefone", "Telefone do cliente", Parte.Telefone},
        {"Cidade", "Cidade do cliente", Maiusculas(Parte.Cidade)},
        {"Estado", "UF do cliente", Maiusculas(Parte.Estado)},
        {"ESPACO", "Regime do cliente", Parte.Espaco},
    };
    for (const auto& t : textos)
        if (!t.Valor.empty()) TextoCortado(Clientes, t.Coluna, t.Legenda, t.Valor, Cortes);
}

}  // namespace

// With no CNPJ or CPF, an identification of " AB12 " gives "AB12", and a blank one gives the fixed
// document.
std::string DocumentoParteNFe(const std::string& CNPJCPF, const std::string& IdEstrangeiro) {
    const std::string documento = CNPJCPFLimpo(CNPJCPF);
    if (!documento.empty()) return documento;
    const std::string estrangeiro = Trim(IdEstrangeiro);
    return estrangeiro.empty() ? DocumentoExteriorSemIdentificacao : estrangeiro;
}

// The same test that sends DocumentoParteNFe to the foreign identification, so the two agree on
// who is abroad.
bool DestinatarioNoExterior(const nfe::TNFe& NF) { return CNPJCPFLimpo(NF.Dest.CNPJCPF).empty(); }

bool LocalizarCliente(TDataSet& Clientes, const std::string& CNPJ) {
    if (Clientes.Active())
        Clientes.Refresh();
    else
        Clientes.Open();
    return Clientes.Locate("CNPJ", {Q(CNPJ)});
}

bool RegistrarClienteNFe(TDataSet& Clientes, const TClienteNFe& Parte, TCortes* Cortes) {
    // A client found is left exactly as stored, whatever Parte says; the cursor stays on it.
    if (LocalizarCliente(Clientes, Parte.CNPJ)) return false;
    Clientes.Append();
    try {
        Clientes.FieldByName("Fornecedor").SetAsInteger(1);
        if (Parte.Cliente) Clientes.FieldByName("Cliente").SetAsInteger(1);
        Clientes.FieldByName("TipoCadastro").SetAsString("F");
        Clientes.FieldByName("CNPJ").SetAsString(Parte.CNPJ);
        EscreverTextos(Clientes, Parte, Cortes);
        // A code of 3550308 puts "35" in UF_IBGE and CDFISCAL and the whole code in the other two
        // columns. Zero is skipped, as it would otherwise be stored as a city "0".
        if (Parte.CodCidade != 0) {
            const std::string codigoCidade = std::to_string(Parte.CodCidade);
            Clientes.FieldByName("UF_IBGE").SetAsString(codigoCidade.substr(0, 2));
            Clientes.FieldByName("CDFISCAL").SetAsString(codigoCidade.substr(0, 2));
            Clientes.FieldByName("Area").SetAsString(codigoCidade);
            Clientes.FieldByName("COD_CIDADE_IBGE").SetAsString(codigoCidade);
        }
        // The code is taken by the write itself, so the row carries no Codigo1 of its own before
        // this point.
        GravarComCodigoNovo(Clientes, "Codigo1");
    } catch (...) {
        // Takes the dataset out of insert state, so that a half-filled row does not wait for the
        // next user of this shared dataset. The bare throw keeps the original exception type.
        Clientes.Cancel();
        throw;
    }
    return true;
}

// No value means no such client, while an empty text means a client without a phone; callers need
// to tell them apart.
std::optional<std::string> TelefoneCliente(TDataSet& Clientes, const std::string& CNPJ) {
    if (!LocalizarCliente(Clientes, CNPJ)) return std::nullopt;
    return Clientes.FieldByName("Telefone").AsString();
}

bool AtualizarTelefoneCliente(TDataSet& Clientes, const std::string& CNPJ, const std::string& Telefone) {
    const std::optional<std::string> atual = TelefoneCliente(Clientes, CNPJ);
    // An equal phone ends here without a write. Otherwise the cursor is still on the client
    // TelefoneCliente found, and Edit below works on that row.
    if (!atual || *atual == Telefone) return false;
    Clientes.Edit();
    try {
        Clientes.FieldByName("Telefone").SetAsString(Telefone);
        Clientes.Post();
    } catch (...) {
        Clientes.Cancel();
        throw;
    }
    return true;
}

// The number 1310100 becomes "01310100": the leading zero is lost in the integer and put back
// here.
std::string TextoCep(int32_t Cep) { return Cep > 0 ? NumeroComZeros(Cep, 8) : ""; }

std::string TextoCodigo(int32_t Codigo) { return Codigo != 0 ? std::to_string(Codigo) : ""; }

void EscreverEmitenteNoRegistro(TDataSet& Nota, const nfe::TNFe& NF, const std::string& Numero, TCortes* Cortes) {
    const nfe::TenderEmit& e = NF.Emit.EnderEmit;
    // Empty when the issuer has no city code, which then empties both Codcidade and Codest.
    const std::string cidade = TextoCodigo(e.cMun);
    const struct {
        const char* Coluna;
        const char* Legenda;
        std::string Valor;
    } colunas[] = {
        {"Cnpj/Cpf", "CNPJ/CPF do remetente", NF.Emit.CNPJCPF},
        {"Cep", "CEP do remetente", TextoCep(e.CEP)},
        {"Endereco", "Endereço do remetente", e.xLgr},
        {"Num", "Número do endereço do remetente", Numero},
        {"Complemento", "Complemento do remetente", ""},
        {"Bairro/Distrito", "Bairro do remetente", e.xBairro},
        {"Codcidade", "Código do município do remetente", cidade},
        {"Codest", "Código da UF do remetente", cidade.substr(0, std::min<size_t>(2, cidade.size()))},
        {"Municipio", "Cidade do remetente", e.xMun},
        {"Uf", "UF do remetente", e.UF},
        {"Fone/Fax", "Telefone do remetente", e.fone},
        {"InscEstadual", "Inscrição estadual do remetente", NF.Emit.IE},
        {"RazaoSocial", "Nome do remetente", NF.Emit.xNome},
    };
    // Unlike EscreverTextos, empty texts are written too, so nothing of a previous sender stays in
    // the record; emptying Complemento relies on this.
    for (const auto& c : colunas) TextoCortado(Nota, c.Coluna, c.Legenda, c.Valor, Cortes);
}
