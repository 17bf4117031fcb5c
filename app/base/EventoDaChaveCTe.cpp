/*
 * Decides whether an event may go out from the current CT-e record when other records hold its
 * access key or protocol too. The record is locked and read first, the holders are gathered with
 * their stored totals, and the authorized document kept here is matched against them by number,
 * series and total. An empty text lets the event go; ExigirChaveDoRegistro turns a refusal into an
 * exception. Both need the caller's transaction, which keeps the row locked between the check and
 * what follows it.
 */
#include "app/base/EventoDaChaveCTe.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QVariant>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/NumeroDocumento.h"
#include "app/dados/module.h"
#include "fiscal/cte/pcteCTe.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A holder of the key with the total it stores, which the authorized document carries too.
struct TDetentor {
    TDonoNumero Dono;
    QVariant Total;
};

// Totals are compared in whole cents, so that binary noise in a double does not part equal
// amounts: 10.1 gives 1010 whichever side it comes from.
int64_t Centavos(double Valor) { return std::llround(Valor * 100); }

bool NumeroDoDocumento(const std::string& Gravado, int32_t Documento, bool Literal) {
    const std::string numero = std::to_string(Documento);
    return Literal ? Trim(Gravado) == numero : ValorNumero(Gravado) == numero;
}

// Whether Detentor is the record Documento carries: its number, series and total. Literal: the number and series
// written as the document writes them, not only of the same value ("1", not "001").
bool CarregaODetentor(const cte::TCTe& Documento, const TDetentor& Detentor, bool Literal) {
    return NumeroDoDocumento(Detentor.Dono.Numero, Documento.ide.nCT, Literal) &&
           NumeroDoDocumento(Detentor.Dono.Serie, Documento.ide.serie, Literal) && !Detentor.Total.isNull() &&
           Centavos(Detentor.Total.toDouble()) == Centavos(Documento.vPrest.vTPrest);
}

// The one holder Documento carries, first by value, then, among several of one value, as written; none when no
// holder, or more than one, is it.
const TDetentor* DetentorDoDocumento(const cte::TCTe& Documento, const std::vector<TDetentor>& Detentores) {
    // With holders numbered "5" and "005" of equal series and total, document 5 matches both by
    // value, and the literal pass leaves only "5". A pass that finds one holder, or none, ends the
    // search.
    for (const bool literal : {false, true}) {
        std::vector<const TDetentor*> carregados;
        for (const TDetentor& d : Detentores)
            if (CarregaODetentor(Documento, d, literal)) carregados.push_back(&d);
        if (carregados.size() == 1) return carregados.front();
        if (carregados.empty()) return nullptr;
    }
    // Reached when several holders are written exactly alike, so that the document cannot tell
    // them apart.
    return nullptr;
}

// Null when the record is gone or stores no total; CarregaODetentor then refuses that holder.
QVariant TotalGravado(TConexaoBanco& Conexao, const QVariant& Registro) {
    const auto linhas = Conexao.Consultar("SELECT `ValorTotalNOTA` FROM `notassai` WHERE `INDEX` = ?", {Registro});
    return linhas.empty() ? QVariant() : linhas[0][0];
}

std::string PastaCTe(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) return {};
    return PastasEmpresa(BancoDaEmpresa(empresa)).CTe;
}

std::string Nomes(const std::vector<TDetentor>& Detentores) {
    std::vector<std::string> nomes;
    for (const TDetentor& d : Detentores) nomes.push_back("pelo " + TextoDono(d.Dono));
    return EnumerarTexto(nomes);
}

}  // namespace

std::string RecusaChaveDeOutroRegistro(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Evento) {
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    // The order of this list fixes the indexes used below: 0 number, 1 series, 2 total, 3 key, 4
    // protocol.
    const std::vector<QVariant> colunas =
        TravarNota(Nota, {"NotaFiscal", "Serie", "ValorTotalNOTA", "Chave_acesso", "Protocolo"}, "nada foi enviado.");
    const std::string chave = ChaveLida(colunas[3]), protocolo = ChaveLida(colunas[4]);
    TConexaoBanco& conexao = Nota.Conexao();
    const std::vector<TDonoNumero> donos = DonosDaChave(conexao, chave, protocolo);
    // A key held by this record alone ends here, before the other totals are queried or the stored
    // document is looked for.
    if (!OutroDono(donos, registro)) return {};

    // Every holder, this record first, as the server holds it.
    std::vector<TDetentor> detentores;
    // Filled from the locked columns for a record that donos does not list, such as one not stored
    // yet; its entry in donos, when there is one, replaces this below.
    TDonoNumero este;
    este.Registro = registro;
    este.Numero = Trim(colunas[0].toString().toStdString());
    este.Serie = Trim(colunas[1].toString().toStdString());
    este.CTe = true;
    este.Situacao = "não gravado";
    for (const TDonoNumero& d : donos)
        if (!registro.isNull() && d.Registro.toLongLong() == registro.toLongLong()) este = d;
    // This record must stay first: the comparison with front() and the lists starting at begin() +
    // 1 count on it. For a null registro the loop below adds every holder, as toLongLong would
    // read the null as 0.
    detentores.push_back({este, colunas[2]});
    for (const TDonoNumero& d : donos)
        if (registro.isNull() || d.Registro.toLongLong() != registro.toLongLong())
            detentores.push_back({d, TotalGravado(conexao, d.Registro)});

    const std::unique_ptr<cte::TCTe> documento = CTeAutorizadoGuardado(PastaCTe(Modulo), chave, protocolo);
    // Points into detentores, which must not grow or be reordered from here on.
    const TDetentor* dono = documento ? DetentorDoDocumento(*documento, detentores) : nullptr;
    // Compares addresses, not contents. With no holder singled out dono is null, which is not the
    // front either, and a refusal follows.
    if (dono == &detentores.front()) return {};
    const std::string inicio = "A chave de acesso " + chave +
                               (protocolo.empty() ? "" : " (protocolo " + protocolo + ")") + " do " +
                               TextoDono(detentores.front().Dono) + " é guardada também ";
    if (dono)
        return inicio + Nomes({detentores.begin() + 1, detentores.end()}) +
               ", e o CT-e autorizado dessa chave, guardado nesta estação, é o do " + TextoDono(dono->Dono) + ": " +
               Evento + " só pode ser enviado por esse registro. Abra o CT-e " + dono->Dono.Numero +
               (dono->Dono.Serie.empty() ? "" : " da série " + dono->Dono.Serie) + " e envie por ele.";
    return inicio + Nomes({detentores.begin() + 1, detentores.end()}) + ", e " +
           (documento ? "o CT-e autorizado dessa chave guardado nesta estação não traz o número, a série e o total de "
                        "um só desses registros"
                      : "esta estação não guarda o CT-e autorizado dessa chave (" + chave + "-cte.xml)") +
           ", que diria de qual deles ela é: " + Evento +
           " não pode ser enviado por nenhum deles. Envie-o da estação que guarda esse arquivo, ou corrija o "
           "registro que não é dessa chave.";
}

void ExigirChaveDoRegistro(Tfrmmodule& Modulo, TDataSet& Nota, const std::string& Evento,
                           const std::string& Registrado) {
    // Checked afresh rather than carried over from the sending, since the holders of the key may
    // have changed before the answer came.
    const std::string recusa = RecusaChaveDeOutroRegistro(Modulo, Nota, Evento);
    if (!recusa.empty()) throw EChaveDeOutroRegistro(Registrado + ", mas nada foi gravado: " + recusa);
}
