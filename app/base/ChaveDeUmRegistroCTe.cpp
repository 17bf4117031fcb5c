/*
 * Decides whether a key or protocol can belong to a CT-e record by looking for others with a claim
 * to it. OutrosDaChave locks the key and protocol, reads the records holding them and, when no
 * other record does, searches for records whose issuer, series, number and month would produce the
 * same key. Its result feeds the two text functions, which word the refusal and the advice. Typed
 * values take a shorter path that looks at holders alone. The locks come before the reads
 * throughout, since an answer read earlier could be outdated by another station.
 */
#include "app/base/ChaveDeUmRegistroCTe.h"

#include <algorithm>
#include <optional>
#include <set>

#include <QVariant>

#include "app/base/NumeroDoRegistroCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/TravaChaveCTe.h"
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

// Positions count from 0: characters 2 to 5 are year and month, so "2612" is December 2026, and 25
// to 33 are the number. Any length but 44 gives nothing, which also keeps substr within the text.
std::optional<TPartesDaChave> PartesDaChave(const std::string& Chave) {
    if (Chave.size() != 44) return std::nullopt;
    return TPartesDaChave{SerieDaChave(Chave), ValorNumero(Chave.substr(25, 9)), Chave.substr(2, 4)};
}

// Takes the list by value, so the caller's full list survives for comparison. A null Registro
// converts to 0 and so removes nobody unless a row has INDEX 0.
std::vector<TDonoNumero> SemORegistro(std::vector<TDonoNumero> Donos, const QVariant& Registro) {
    std::erase_if(Donos, [&](const TDonoNumero& d) { return d.Registro.toLongLong() == Registro.toLongLong(); });
    return Donos;
}

// The company's own CT-e of the key's issuer, series, number and month, found through the number's index.
std::set<qlonglong> DaSerieENumero(TConexaoBanco& Conexao, const std::string& Chave, const TPartesDaChave& Partes) {
    const TCondicaoSql numero = CondicaoNumero("NotaFiscal", Partes.Numero);
    const TCondicaoSql proprio = CTeProprioDaSerie(Partes.Serie, DocumentoEmitenteDaChave(Chave));
    // The values must follow the order of the question marks in the statement: number, then series
    // and issuer, then month.
    std::vector<QVariant> valores = numero.Valores;
    valores.insert(valores.end(), proprio.Valores.begin(), proprio.Valores.end());
    valores.push_back(QString::fromStdString(Partes.AnoMes));
    std::set<qlonglong> registros;
    // The format '%y%m' turns an issue date in December 2026 into "2612", the form cut from the
    // key. A record without an issue date never matches, because the comparison with NULL is not
    // true.
    for (const auto& l : Conexao.Consultar("SELECT `INDEX` FROM `notassai` WHERE " + numero.Sql + " AND " +
                                               proprio.Sql + " AND DATE_FORMAT(`DataEmissao`, '%y%m') = ?",
                                           valores))
        registros.insert(l[0].toLongLong());
    return registros;
}

// The records computing the key: the company's own CT-e of its issuer, series, number and month, holding no key or it;
// those besides Registro locked by their key in one order and read again under the lock.
std::vector<TDonoNumero> Calculam(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                                  const TPartesDaChave& Partes) {
    std::set<qlonglong> calculam = DaSerieENumero(Conexao, Chave, Partes);
    // The caller already holds Registro's row, so it is left out of the locking. If no other
    // candidate remains, the result is empty even when Registro computes the key, which is no
    // conflict.
    calculam.erase(Registro.toLongLong());
    if (!calculam.empty()) {
        std::string marcas;
        std::vector<QVariant> registros;
        for (const qlonglong r : calculam) {
            marcas += marcas.empty() ? "?" : ", ?";
            registros.push_back(r);
        }
        // Locking in INDEX order makes two stations with overlapping candidates wait for each
        // other instead of deadlocking.
        Conexao.Consultar(
            "SELECT `INDEX` FROM `notassai` WHERE `INDEX` IN (" + marcas + ") ORDER BY `INDEX` FOR UPDATE", registros);
        // The first search ran without locks, so a candidate may have changed number, series or
        // date before its lock was granted. This second search drops such a record and brings
        // Registro back if it computes the key.
        calculam = DaSerieENumero(Conexao, Chave, Partes);
    }
    std::vector<TDonoNumero> donos = DonosDoNumero(Conexao, Partes.Numero);
    // A candidate already holding a different key has its own document and is dropped: if 7 has no
    // key and 8 has another one, only 7 remains.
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
    // A station giving the key or the protocol to another record waits here, and is then seen below.
    TravarChavesCTe(Conexao, {chave, protocolo});
    TOutrosDaChave outros;
    const std::vector<TDonoNumero> donos = DonosDaChave(Conexao, chave, protocolo);
    outros.Donos = SemORegistro(donos, Registro);
    // The sizes differ only when Registro was among the holders: with holders 7 and 8 and Registro
    // 7, two become one and this is true.
    outros.DoRegistro = outros.Donos.size() < donos.size();
    // Computed keys matter only when no other record holds the key or protocol. A call without a
    // 44-character key also ends here, as there is nothing to compute from.
    if (!outros.Donos.empty() || !partes) return outros;
    std::vector<TDonoNumero> calculam = Calculam(Conexao, Registro, chave, *partes);
    // SemORegistro works on a copy here, so the list stored still includes Registro. When Registro
    // is the only one computing the key, Calculam stays empty and the key is free for it.
    if (!SemORegistro(calculam, Registro).empty()) outros.Calculam = std::move(calculam);
    return outros;
}

std::string TextoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Chave, const std::string& Protocolo) {
    if (!Outros.Donos.empty()) {
        // One holder of the key is enough to word the sentence about the key; the protocol is
        // named only when no holder has the key.
        const bool daChave =
            std::ranges::any_of(Outros.Donos, [&](const TDonoNumero& d) { return d.TemAChave(Chave); });
        return (daChave ? "a chave " + Chave : "o protocolo " + Protocolo) + " já é " + TextoDonos(Outros.Donos, true);
    }
    if (Outros.Calculam.empty()) return "";
    return "nenhum registro guarda a chave " + Chave + ", e " + TextoDonos(Outros.Calculam, false) +
           (Outros.Calculam.size() > 1 ? " calculam" : " calcula") + " essa mesma chave";
}

std::string ConselhoOutrosDaChave(const TOutrosDaChave& Outros, const std::string& Quem) {
    // Tested before Donos because both can be set at once, and advice to renumber or delete would
    // then be given about a record that holds the key itself.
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

// Takes no lock, so a caller about to write must take it first, as RecusarChaveDigitadaDeOutro
// does. Calculam is left empty: a typed key is not refused merely because another record would
// compute it.
std::string ChaveDigitadaDeOutro(TConexaoBanco& Conexao, const QVariant& Registro, const std::string& Chave,
                                 const std::string& Protocolo) {
    const std::string chave = ChaveLida(Chave), protocolo = ChaveLida(Protocolo);
    TOutrosDaChave outros;
    outros.Donos = SemORegistro(DonosDaChave(Conexao, chave, protocolo), Registro);
    if (outros.Donos.empty()) return {};
    return TextoOutrosDaChave(outros, chave, protocolo) + "; cada chave guarda um só CT-e";
}

void RecusarChaveDigitadaDeOutro(TDataSet& Nota) {
    if (!RegistroDeCTe(Nota)) return;
    std::string chave, protocolo;
    // Only columns typed in this edit are collected, so a stored key the clerk did not touch is
    // not checked again. Column names are compared without regard to case.
    for (const std::string& coluna : Nota.CamposDigitados()) {
        if (SameText(coluna, "Chave_acesso")) chave = ChaveLida(Nota.FieldByName(coluna).Value());
        if (SameText(coluna, "Protocolo")) protocolo = ChaveLida(Nota.FieldByName(coluna).Value());
    }
    // Boxes the clerk emptied end here too, so a key can be erased without a lock or a search.
    if (chave.empty() && protocolo.empty()) return;
    // Locked before the search, so no other station can take the key between the answer and this
    // write.
    TravarChavesCTe(Nota.Conexao(), {chave, protocolo});
    const std::string outro = ChaveDigitadaDeOutro(Nota.Conexao(), Nota.FieldByName("INDEX").Value(), chave, protocolo);
    if (outro.empty()) return;
    throw EROZuException("O CT-e " + Trim(Nota.FieldByName("NotaFiscal").AsString()) + " não foi gravado: " + outro +
                         ". Corrija a caixa \"Chave_acesso\" (ou \"Protocolo\"), ou apague-a, e grave de novo.");
}
