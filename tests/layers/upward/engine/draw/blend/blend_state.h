// The blend room's state: the core may include it.
#pragma once
