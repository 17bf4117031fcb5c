#include "app/base/ChaveDeUmRegistroCTe.h"

#include <algorithm>
#include <optional>
#include <set>

#include <QVariant>

#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeroDocumento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The key's series, number and month of issue ("2612"): what a record computes its key from, besides the company.
struct TPartesDaChave {
    int Serie = 0;
    std::string Numero, AnoMes;
};

std::optional<TPartesDaChave> PartesDaChave(const std::string& Chave) {
    if (Chave.size() != 44) return std::nullopt;
    return TPartesDaChave{SerieDaChave(Chave), ValorNumero(Chave.substr(25, 9)), Chave.substr(2, 4)};
}

std::vector<TDonoNumero> SemORegistro(std::vector<TDonoNumero> Donos, const QVariant& Registro) {
    std::erase_if(Donos, [&](const TDonoNumero& d) { return d.Registro.toLongLong() == Registro.toLongLong(); });
    return Donos;
}

// The records computing the key: the company's own CT-e of its issuer, series, number and month, holding no key or it.
std::vector<TDonoNumero> Calculam(TConexaoBanco& Conexao, const std::string& Chave, const TPartesDaChave& Partes) {
    const TCondicaoCTeProprio proprio = CTeProprioDaSerie(Partes.Serie, DocumentoEmitenteDaChave(Chave));
    std::vector<QVariant> valores = proprio.Valores;
    valores.push_back(QString::fromStdString(Partes.Numero));
    valores.push_back(QString::fromStdString(Partes.AnoMes));
    std::set<qlonglong> calculam;
    for (const auto& l :
         Conexao.Consultar("SELECT `INDEX` FROM `notassai` WHERE " + proprio.Sql + " AND " +
                               ValorNumeroSql("NotaFiscal") + " = ? AND DATE_FORMAT(`DataEmissao`, '%y%m') = ?",
                           valores))
        calculam.insert(l[0].toLongLong());
    std::vector<TDonoNumero> donos = DonosDoNumero(Conexao, Partes.Numero);
    std::erase_if(donos, [&](const TDonoNumero& d) {
        return !calculam.contains(d.Registro.toLongLong()) || !(d.Chave.empty() || d.Chave == Chave);
    });
    return donos;
}

}  // namespace

TOutrosDaChave OutrosDaChave(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                             const std::string& Protocolo) {
    const std::string chave = ChaveLida(Chave), protocolo = ChaveLida(Protocolo);
    const std::optional<TPartesDaChave> partes = PartesDaChave(chave);
    // The rows that hold or could take the key, locked in one order: a station recording it elsewhere waits.
    std::string onde = SqlChaveLida("`Chave_acesso`") + " = ?";
    std::vector<QVariant> valores{QString::fromStdString(chave)};
    if (!protocolo.empty()) {
        onde += " OR " + SqlChaveLida("`Protocolo`") + " = ?";
        valores.push_back(QString::fromStdString(protocolo));
    }
    if (partes) {
        onde += " OR " + ValorNumeroSql("NotaFiscal") + " = ?";
        valores.push_back(QString::fromStdString(partes->Numero));
    }
    Conexao.Consultar("SELECT `INDEX` FROM `notassai` WHERE " + onde + " ORDER BY `INDEX` FOR UPDATE", valores);
    TOutrosDaChave outros;
    const std::vector<TDonoNumero> donos = DonosDaChave(Conexao, chave, protocolo);
    outros.Donos = SemORegistro(donos, Registro);
    outros.DoRegistro = outros.Donos.size() < donos.size();
    if (!outros.Donos.empty() || !partes) return outros;
    std::vector<TDonoNumero> calculam = Calculam(Conexao, chave, *partes);
    if (!SemORegistro(calculam, Registro).empty()) outros.Calculam = std::move(calculam);
    return outros;
}

std::string TextoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Chave, const std::string& Protocolo) {
    if (!Outros.Donos.empty()) {
        const bool daChave = std::ranges::any_of(Outros.Donos, [&](const TDonoNumero& d) { return d.Chave == Chave; });
        return (daChave ? "a chave " + Chave : "o protocolo " + Protocolo) + " já é " + TextoDonos(Outros.Donos, true);
    }
    if (Outros.Calculam.empty()) return "";
    return "nenhum registro guarda a chave " + Chave + ", e " + TextoDonos(Outros.Calculam, false) +
           (Outros.Calculam.size() > 1 ? " calculam" : " calcula") + " essa mesma chave";
}

std::string ConselhoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Quem) {
    if (Outros.DoRegistro)
        return "Cada chave é de um só registro, e " + Quem +
               " a guarda também: nada é gravado em nenhum deles. Confira na SEFAZ de qual CT-e é a chave";
    if (!Outros.Donos.empty())
        return "Cada chave é de um só registro. Se " + Quem +
               " é de outro serviço, dê a ele outro número em \"Numero CTE\" e clique em GRAVAR; se não, exclua-o em "
               "\"Excluir CTE\"";
    return "Nenhum deles recebe a chave enquanto outro a calcular: dê outro número em \"Numero CTE\" (GRAVAR), ou "
           "exclua em \"Excluir CTE\", cada CT-e que não é o dessa chave";
}

std::string ChaveDigitadaDeOutro(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                                 const std::string& Protocolo) {
    const std::string chave = ChaveLida(Chave), protocolo = ChaveLida(Protocolo);
    TOutrosDaChave outros;
    outros.Donos = SemORegistro(DonosDaChave(Conexao, chave, protocolo), Registro);
    if (outros.Donos.empty()) return {};
    return TextoOutrosDaChave(outros, chave, protocolo) + "; cada chave guarda um só CT-e";
}

void RecusarChaveDigitadaDeOutro(TDataSet& Nota, const std::vector<std::pair<std::string, QVariant>>& Digitadas) {
    std::string chave, protocolo;
    for (const auto& [coluna, valor] : Digitadas) {
        if (coluna == "Chave_acesso") chave = ChaveLida(valor);
        if (coluna == "Protocolo") protocolo = ChaveLida(valor);
    }
    const std::string outro = ChaveDigitadaDeOutro(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), chave, protocolo);
    if (outro.empty()) return;
    throw EROZuException("O CT-e " + Trim(Nota.FieldByName("NotaFiscal").AsString()) + " não foi gravado: " + outro +
                         ". Corrija a caixa \"Chave_acesso\" (ou \"Protocolo\"), ou apague-a, e grave de novo.");
}
