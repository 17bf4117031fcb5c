#pragma once

#include <functional>
#include <string>

#include "platform/rtl/Excecoes.h"

class TConexaoBanco;
class TDataSet;

// The work of the companies window that needs no window: a company's own database and its data folder.

// A name the company database cannot take; nothing was asked of the server.
class ENomeBancoInvalido : public EROZuException {
public:
    using EROZuException::EROZuException;
};

enum class TCriacaoBanco { Criado, Existente };

// Makes the company database Nome on Conexao's server with every table of the company schema, those that start
// with rows filled (TabelasIniciais.h: the IBGE cities, the payment forms). A name that fails ValidarNomeEmpresa or
// the server's rules (MotivoNomeBancoRecusado) raises ENomeBancoInvalido before anything is asked. When Conexao's
// account may execute the routine of the register Controle (RotinaCriarBanco.h), the database is made and granted
// to it through the routine, which refuses what the account may not have (EBancoDados); else the account makes it.
// An existing database is left untouched (Existente). When the making fails part-way, the new database is dropped
// and the failure raised (EBancoDados).
TCriacaoBanco CriarBancoEmpresa(TConexaoBanco& Conexao, const std::string& Nome, const std::string& Controle);

// Makes the new company's data folder Instalacao/dados<n>, n the lowest number from 1 whose folder does not exist,
// with the files of the template folder Instalacao/dados0 when there is one, and returns it. Nothing is ever
// overwritten. Raises EInOutError when the folder cannot be made or a file cannot be copied.
std::string CriarPastaDados(const std::string& Instalacao);

// Seconds a save or deletion of a company waits for a row another station holds (the same company being saved or
// deleted there) before it gives up.
inline constexpr int EsperaEmpresaSegundos = 5;

// Runs Passos, a save or deletion of the companies window on Conexao, waiting at most EsperaEmpresaSegundos for each
// row another station holds: then nothing was written, and EROZuException says Recusa and why, what was typed still in
// the window. Other failures go on as they are.
void SemEsperarOutraEstacao(TConexaoBanco& Conexao, const std::string& Recusa, const std::function<void()>& Passos);

// "&Gravar" of the company row the companies cursor Empresas is typing (a new one takes its CodEmp), through
// SemEsperarOutraEstacao.
void GravarCadastroEmpresa(TDataSet& Empresas);
