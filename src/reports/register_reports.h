#pragma once

// Gives the list windows their three reports and registers the printer
// writer's type; safe to call more than once.
bool RegisterReports();
