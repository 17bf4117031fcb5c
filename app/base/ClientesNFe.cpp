#include "app/base/ClientesNFe.h"

#include <algorithm>
#include <utility>

#include "app/base/CodigoSequencial.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

void Escrever(TDataSet& Clientes, const char* Campo, const std::string& Valor) {
    if (!Valor.empty()) Clientes.FieldByName(Campo).SetAsString(Valor);
}

}  // namespace

bool LocalizarCliente(TDataSet& Clientes, const std::string& CNPJ) {
    if (Clientes.Active())
        Clientes.Refresh();
    else
        Clientes.Open();
    return Clientes.Locate("CNPJ", {Q(CNPJ)});
}

bool RegistrarClienteNFe(TDataSet& Clientes, const TClienteNFe& Parte) {
    if (LocalizarCliente(Clientes, Parte.CNPJ)) return false;
    const int64_t codigo = ProximoCodigo(Clientes, "Codigo1");
    Clientes.Append();
    try {
        Clientes.FieldByName("Codigo1").SetAsInteger(codigo);
        Clientes.FieldByName("Fornecedor").SetAsInteger(1);
        if (Parte.Cliente) Clientes.FieldByName("Cliente").SetAsInteger(1);
        Clientes.FieldByName("TipoCadastro").SetAsString("F");
        Clientes.FieldByName("CNPJ").SetAsString(Parte.CNPJ);
        Escrever(Clientes, "InscEstadual", Parte.InscEstadual);
        Escrever(Clientes, "Nome", Parte.Nome);
        Escrever(Clientes, "Endereco", Parte.Endereco);
        Escrever(Clientes, "NUM", Parte.NUM);
        Escrever(Clientes, "Bairro", Parte.Bairro);
        Escrever(Clientes, "Cep", Parte.Cep);
        Escrever(Clientes, "Telefone", Parte.Telefone);
        Escrever(Clientes, "Cidade", Maiusculas(Parte.Cidade));
        Escrever(Clientes, "Estado", Maiusculas(Parte.Estado));
        if (Parte.CodCidade != 0) {
            const std::string codigoCidade = std::to_string(Parte.CodCidade);
            Clientes.FieldByName("UF_IBGE").SetAsString(codigoCidade.substr(0, 2));
            Clientes.FieldByName("CDFISCAL").SetAsString(codigoCidade.substr(0, 2));
            Clientes.FieldByName("Area").SetAsString(codigoCidade);
            Clientes.FieldByName("COD_CIDADE_IBGE").SetAsString(codigoCidade);
        }
        Escrever(Clientes, "ESPACO", Parte.Espaco);
        Clientes.Post();
    } catch (...) {
        Clientes.Cancel();
        throw;
    }
    return true;
}

std::optional<std::string> TelefoneCliente(TDataSet& Clientes, const std::string& CNPJ) {
    if (!LocalizarCliente(Clientes, CNPJ)) return std::nullopt;
    return Clientes.FieldByName("Telefone").AsString();
}

bool AtualizarTelefoneCliente(TDataSet& Clientes, const std::string& CNPJ, const std::string& Telefone) {
    const std::optional<std::string> atual = TelefoneCliente(Clientes, CNPJ);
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

std::string TextoCep(int32_t Cep) { return Cep > 0 ? NumeroComZeros(Cep, 8) : ""; }

std::string TextoCodigo(int32_t Codigo) { return Codigo != 0 ? std::to_string(Codigo) : ""; }

void EscreverEmitenteNoRegistro(TDataSet& Nota, const nfe::TNFe& NF, const std::string& Numero) {
    const nfe::TenderEmit& e = NF.Emit.EnderEmit;
    const std::string cidade = TextoCodigo(e.cMun);
    const std::pair<const char*, std::string> colunas[] = {
        {"Cnpj/Cpf", NF.Emit.CNPJCPF},
        {"Cep", TextoCep(e.CEP)},
        {"Endereco", e.xLgr},
        {"Num", Numero},
        {"Complemento", ""},
        {"Bairro/Distrito", e.xBairro},
        {"Codcidade", cidade},
        {"Codest", cidade.substr(0, std::min<size_t>(2, cidade.size()))},
        {"Municipio", e.xMun},
        {"Uf", e.UF},
        {"Fone/Fax", e.fone},
        {"InscEstadual", NF.Emit.IE},
        {"RazaoSocial", NF.Emit.xNome},
    };
    for (const auto& [coluna, valor] : colunas) Nota.FieldByName(coluna).SetAsString(valor);
}
