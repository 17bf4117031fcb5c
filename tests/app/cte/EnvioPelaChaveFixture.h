#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RegistroGravadoFixture.h"
#include "fiscal/xml/pcnConversao.h"

// The fake authority's services table under each place: the state's authority of the company's keys, its SVC.
inline constexpr const char* SecaoMG = "CTe_MG_H";
inline constexpr const char* SecaoMGProducao = "CTe_MG_P";
inline constexpr const char* SecaoSVCSP = "CTe_SVC-SP_H";

// The saved record of RegistroGravado with what a send left without an answer is seen by: the queries of its key at
// each place, the record's mark of a send, the emission form and environment picked as the clerk picks them; and the
// voiding of numbers on the settings tab ("Inutilizar CTE"), with what the clerk is asked and told of it.
class EnvioPelaChave : public RegistroGravado {
protected:
    // The situation queries of Chave the authority received at the addresses of the place Secao.
    int ConsultasEm(const std::string& Secao, const std::string& Chave);
    // The emission form chosen in "Forma de Emissão" with the keyboard, as the clerk picks it.
    static void EscolherForma(Tfrmnota& Janela, TpcnTipoEmissao Forma);
    // The environment chosen on the settings tab with the space bar on its button.
    static void EscolherAmbiente(Tfrmnota& Janela, TpcnTipoAmbiente Ambiente);
    // The record's mark: key, environment (tpamb, "" for none) and station; empty when none.
    std::string MarcaComAmbiente();
    // A mark another station left twenty minutes ago on the record, for the key Chave and the environment TpAmb
    // ("NULL": a mark written before the environment was kept).
    void MarcaAntiga(const std::string& Chave, const std::string& TpAmb);
    // A new record sent in SVC-SP contingency, its answer lost (EnvioInterrompido): Chave, the SVC key its mark holds.
    void EnviadoNaSVCSemResposta(std::string& Chave);
    // The key Chave as SVC-SP makes it: its emission form 8, its check digit made again.
    static std::string ChaveSVC(const std::string& Chave);
    // "Inutilizar CTE" of the numbers Inicial to Final, series 1, model 57, clicked on the settings tab with its six
    // answers, on Janela (none: the first station's); Perguntas expects what follows them. Its tasks are waited for,
    // the key's query it may start included, Durante run while the window's loop waits for them.
    void InutilizarFaixa(const std::string& Inicial, const std::string& Final, const std::function<void()>& Perguntas,
                         const std::function<void()>& Durante = {}, Tfrmnota* Janela = nullptr);
    void InutilizarNumero(const std::function<void()>& Perguntas) { InutilizarFaixa(numero_, numero_, Perguntas); }
    // The question of "Inutilizar CTE" of the numbers Inicial to Final (the record's number when empty) in
    // homologation, after Aviso.
    std::string PerguntaInutilizar(const std::string& Aviso, std::string Inicial = "", std::string Final = "");
    // What the question of "Inutilizar CTE" says of CT-e Numero, marked as sent to SVC-SP with the key Chave.
    static std::string AvisoDoPendente(const std::string& Numero, const std::string& Chave);
    // What the question of "Inutilizar CTE" says of the finance of the CT-e Numero saved "A VISTA" at 45,50: its cash
    // instalment goes.
    static std::string AvisoDoFinanceiro(const std::string& Numero);
    // What the clerk is told of it once the number is voided.
    static std::string FinanceiroExcluido(const std::string& Numero);
    // What the question of "Inutilizar CTE" says of the CT-e Numeros, saved and never sent.
    static std::string AvisoDosGravados(const std::vector<std::string>& Numeros);
    // What the voided number Numero keeping the key Chave is told of: the key still recorded when authorized.
    static std::string ChaveMantida(const std::string& Numero, const std::string& Chave);
    // The voiding of the numbers Inicial to Final in homologation, as the program recorded it and names it.
    std::string InutilizacaoGravada(const std::string& Inicial, const std::string& Final);
    // What "GERAR CTE" tells of the CT-e Numero whose number was voided as Inutilizacao says (InutilizacaoGravada),
    // its box "Inutilizada" Marcada or not, keeping the key Chave (or empty).
    static std::string RecusaInutilizado(const std::string& Numero, const std::string& Inutilizacao, bool Marcada,
                                         const std::string& Chave);
    // What GRAVAR tells of the CT-e Numero holding a number voided as Inutilizacao says (InutilizacaoGravada), its box
    // "Inutilizada" Marcada or not: no receivable while it holds that number, and what to do.
    static std::string AvisoInutilizado(const std::string& Numero, const std::string& Inutilizacao, bool Marcada);
    // Another station, its window gone back to the CT-e Numero with "CTE Anterior" as the clerk does.
    std::unique_ptr<TEstacaoComJanela> EstacaoNoCTe(const std::string& Numero);
    // A rule of the fake authority: the answer to the SOAP action Acao held back until the test releases it
    // (autoridade_.Liberar(Acao)).
    static nlohmann::json Retida(const std::string& Acao);
    // The record Numero's keys of a send a voiding voided over, kept apart from its own.
    std::string ChavesGuardadas(const std::string& Numero);
    // The marks of a send the record Numero holds.
    std::string MarcasDe(const std::string& Numero);
    // A rule of the fake authority: the situation query at the place Secao answered "not received" (217).
    static nlohmann::json NaoRecebidaEm(const std::string& Secao);
};
